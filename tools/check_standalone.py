#!/usr/bin/env python3
"""Checks that each source of a unity batch compiles on its own: tools/check_standalone.py BUILD_DIR
[PATH ...] (only the sources under the PATHs given).

In a batch a source sees what the sources before it included, so one that lacks an include still
builds. This runs each batched source of BUILD_DIR's compile_commands.json through the compiler
alone, with its batch's flags and precompiled header (built first: run it after the build) and
-fsyntax-only: the parse that would fail, without the code generation that is most of a compile.
CHECK_JOBS (default: the CPUs this process may use) sources at once."""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

build = os.path.abspath(sys.argv[1])
only = [os.path.abspath(p) for p in sys.argv[2:]]
with open(os.path.join(build, "compile_commands.json")) as f:
    entries = json.load(f)
unity = re.compile(r"/Unity/unity_\d+_cxx\.cxx$")
include = re.compile(r'^#include "(.+)"$', re.M)


def alone(entry, source):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    # The launcher (env VAR=..., ccache) goes: the cache does not keep syntax checks.
    while args and (args[0] == "env" or "=" in args[0] or os.path.basename(args[0]) == "ccache"):
        args = args[1:]
    out, i = [], 0
    while i < len(args):
        if args[i] in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if args[i] in ("-c", "-MD", "-MMD") or args[i] == entry["file"]:
            i += 1
            continue
        out.append(args[i])
        i += 1
    return out + ["-fsyntax-only", source], entry["directory"]


checks = []
for e in entries:
    if unity.search(e["file"]):
        with open(e["file"]) as f:
            # The first of a batch already compiled on its own, in the batch.
            for source in include.findall(f.read())[1:]:
                if not only or any(source.startswith(p) for p in only):
                    checks.append(alone(e, source))


def run(check):
    args, cwd = check
    r = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    return args[-1], r.returncode, r.stdout + r.stderr


jobs = int(os.environ.get("CHECK_JOBS") or len(os.sched_getaffinity(0)))
failed = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for source, rc, output in pool.map(run, checks):
        if rc != 0:
            failed += 1
            print(f"{os.path.relpath(source)} does not compile on its own:\n{output}", file=sys.stderr)
print(f"standalone check: {len(checks) - failed} of {len(checks)} sources after the first of a batch compile on their own")
sys.exit(1 if failed else 0)
