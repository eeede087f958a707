#!/usr/bin/env python3
"""Kill test (not in CI): SIGKILL at every database write of a first start, of a version upgrade
and of a normal start; after each, a clean start must find complete bindings, no lost
"HighestMission" and an intact store.

  tools/killtest.py [--binary build/korvane] [--frames 90] [--scenario first|upgrade|normal]
"""
import argparse
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build_shim(work):
    shim = os.path.join(work, "killshim.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim,
                    os.path.join(ROOT, "tools", "killtest", "killshim.c"), "-ldl"], check=True)
    return shim


def run(binary, data, frames, env_extra=None):
    env = dict(os.environ)
    env.update(env_extra or {})
    p = subprocess.run([binary, "--headless", "--frames", str(frames), "--data-dir", data], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return p.returncode, p.stderr


def keys(data):
    db = sqlite3.connect("file:" + os.path.join(data, "prefs.db") + "?mode=ro", uri=True)
    try:
        ok = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        db.close()
    return ok, rows


def bindings(rows):
    return {k: v for k, v in rows.items() if k.startswith(("motion", "gamepad"))}


def make_store(data, rows):
    os.makedirs(data, exist_ok=True)
    db = sqlite3.connect(os.path.join(data, "prefs.db"))
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
               " WITHOUT ROWID")
    db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", rows)
    db.commit()
    db.close()


def scenario_setup(name, binary, frames, template):
    """Fills `template` with the store the scenario starts from; returns the expected HighestMission."""
    if name == "first":
        os.makedirs(template)
        return None
    if name == "upgrade":
        make_store(template, [("ConfigVersion", 0, 0), ("HighestMission", 0, 9), ("fov", 1, 100.0)])
        return 9
    # normal: a store a complete start left, with progress.
    os.makedirs(template)
    rc, err = run(binary, template, frames)
    if rc != 0:
        sys.exit("the preparing start failed: " + err[-2000:])
    make_store(template, [("HighestMission", 0, 9)])
    return 9


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "korvane"))
    ap.add_argument("--frames", type=int, default=90)
    ap.add_argument("--scenario", action="append", choices=["first", "upgrade", "normal"])
    args = ap.parse_args()
    scenarios = args.scenario or ["first", "upgrade", "normal"]
    work = tempfile.mkdtemp(prefix="korvane-killtest-")
    shim = build_shim(work)
    failures = 0
    try:
        # What a start that is never killed leaves: the bindings every later start must see.
        ref_dir = os.path.join(work, "reference")
        os.makedirs(ref_dir)
        run(args.binary, ref_dir, args.frames)
        _, ref_rows = keys(ref_dir)
        ref_bindings = bindings(ref_rows)
        print(f"reference start: {len(ref_bindings)} binding keys")
        for name in scenarios:
            template = os.path.join(work, "template-" + name)
            expect_highest = scenario_setup(name, args.binary, args.frames, template)
            count_file = os.path.join(work, "count")
            probe = os.path.join(work, "probe")
            shutil.copytree(template, probe)
            run(args.binary, probe, args.frames, {"LD_PRELOAD": shim, "KILLTEST_COUNT": count_file})
            shutil.rmtree(probe)
            writes = int(open(count_file).read())
            killed = ok = 0
            problems = {}
            for at in range(1, writes + 1):
                data = os.path.join(work, f"{name}-{at}")
                shutil.copytree(template, data)
                rc, _ = run(args.binary, data, args.frames, {"LD_PRELOAD": shim, "KILLTEST_AT": str(at)})
                if rc == -signal.SIGKILL:
                    killed += 1
                rc, err = run(args.binary, data, args.frames)
                why = []
                if rc != 0:
                    why.append(f"next start exit {rc}")
                integrity, rows = keys(data)
                if integrity != "ok":
                    why.append("integrity " + integrity)
                if bindings(rows) != ref_bindings:
                    got = bindings(rows)
                    missing = len(set(ref_bindings) - set(got))
                    differ = sum(1 for k in ref_bindings if k in got and got[k] != ref_bindings[k])
                    why.append(f"bindings: {missing} missing, {differ} differ")
                if expect_highest is not None and rows.get("HighestMission") != expect_highest:
                    why.append(f"HighestMission {rows.get('HighestMission')}")
                if any(".corrupt-" in f for f in os.listdir(data)):
                    why.append("store moved aside")
                if why:
                    problems[at] = "; ".join(why)
                else:
                    ok += 1
                shutil.rmtree(data)
            failures += len(problems)
            print(f"{name}: {writes} database writes, {killed} kills, {ok} next starts intact, "
                  f"{len(problems)} not")
            for at, why in list(problems.items())[:10]:
                print(f"  kill at write {at}: {why}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
