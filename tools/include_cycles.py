#!/usr/bin/env python3
"""Prints the include cycles among src/ files, one line per cycle; prints nothing when there are none.

  --files    (default) each file on its own: a header that ends up including itself
  --units    a header and its source as one unit (radar.h with radar.cpp): two classes whose
             sources include each other's headers
  --folders  the game folders (core, flight, cockpit, ai, missions, multiplayer) as units
Includes resolve from src/ or, for a relative one, from the including file's folder.
Usage: tools/include_cycles.py [--files|--units|--folders] [src-dir]   (exit 1 on a cycle)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
EXTS = ('.h', '.hpp', '.cpp', '.inl')


GAME = ('core', 'flight', 'cockpit', 'ai', 'missions', 'multiplayer')
MODE = {'unit': lambda path: path}


def unit(path):
    return MODE['unit'](path)


def graph(src):
    edges = {}
    for dirpath, _, files in os.walk(src):
        for name in files:
            if not name.endswith(EXTS):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, src)
            with open(full, encoding='utf-8', errors='replace') as f:
                text = f.read()
            node = edges.setdefault(unit(rel), set())
            for target in INCLUDE.findall(text):
                for base in (os.path.dirname(rel), ''):
                    cand = os.path.normpath(os.path.join(base, target))
                    if os.path.exists(os.path.join(src, cand)):
                        if unit(cand) != unit(rel):
                            node.add(unit(cand))
                        break
    return edges


def cycles(edges):
    """Tarjan's strongly connected components, iteratively; returns those with two or more units."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = 0
    for root in sorted(edges):
        if root in index:
            continue
        work = [(root, iter(sorted(edges.get(root, ()))))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, it = work[-1]
            advanced = False
            for nxt in it:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(edges.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    comp.append(top)
                    if top == node:
                        break
                if len(comp) > 1:
                    out.append(sorted(comp))
    return sorted(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    mode = next((a for a in sys.argv[1:] if a.startswith('--')), '--files')
    src = args[0] if args else os.path.join(root, 'src')
    if mode == '--units':
        MODE['unit'] = lambda path: os.path.splitext(path)[0]
    elif mode == '--folders':
        MODE['unit'] = lambda path: path.split(os.sep)[0] if path.split(os.sep)[0] in GAME else path
    elif mode != '--files':
        sys.exit(f'unknown option {mode}')
    found = cycles(graph(src))
    for comp in found:
        print(f'include cycle of {len(comp)} units: ' + ' '.join(comp))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
