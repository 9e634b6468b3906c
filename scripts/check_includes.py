#!/usr/bin/env python3
"""Checks the include graph of the sources.

Fails (exit 1, naming the files) when
- a library under src/libs includes a header of the module or of the host program,
- the module includes a header of the host program,
- two folders include each other, directly or through others (a cycle between units),
- a library or the module includes a header of a library it does not link, directly or through
  the libraries it links (the DEPS of its nuv_add_library call),
- a source file (.cpp .h .ui .qrc) of a library's folder is missing from the SOURCES of its
  nuv_add_library call (sub-folders without a CMakeLists.txt of their own belong to it).

Usage: check_includes.py [source root]   (default: the folder above this script)
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
MODULE = os.path.join('src', 'plugins', 'im', 'NuvCourse')
# Each entry: (folder holding units, depth of a unit's name below it, layer).
LAYERS = [
    (os.path.join('src', 'libs'), 1, 'library'),
    (MODULE, None, 'module'),
    (os.path.join('src', 'host'), 1, 'host'),
]


def unit_of(path):
    """(layer, unit) of a file relative to the root, or None outside the layers."""
    for base, depth, layer in LAYERS:
        if path.startswith(base + os.sep):
            rel = os.path.relpath(os.path.dirname(path), base)
            if rel == '.':
                return layer, layer
            parts = rel.split(os.sep)
            return layer, '/'.join(parts[:depth] if depth else parts)
    return None


DECLARATION = re.compile(r'nuv_add_library\(\s*(\w+)(.*?)\)', re.S)


def declared_dependencies(root):
    """{library or 'module': the libraries it may include}: its DEPS and theirs, transitively."""
    direct = {}
    places = [os.path.join(root, 'src', 'libs', d, 'CMakeLists.txt')
              for d in sorted(os.listdir(os.path.join(root, 'src', 'libs')))]
    places.append(os.path.join(root, MODULE, 'CMakeLists.txt'))
    for place in places:
        if not os.path.isfile(place):
            continue
        with open(place, encoding='utf-8') as f:
            text = re.sub(r'#.*', '', f.read())
        for name, args in DECLARATION.findall(text):
            words = args.split()
            deps = words[words.index('DEPS') + 1:] if 'DEPS' in words else []
            key = 'module' if place.startswith(os.path.join(root, MODULE)) else name
            direct[key] = {d for d in deps if '::' not in d}
    closure = {}

    def reach(name, seen):
        if name in closure:
            return closure[name]
        out = set()
        for d in direct.get(name, ()):
            if d not in seen:
                out |= {d} | reach(d, seen | {d})
        closure[name] = out
        return out

    for name in direct:
        reach(name, {name})
    return closure


SOURCE_ENDINGS = ('.cpp', '.h', '.ui', '.qrc')


def unlisted_sources(root):
    """Source files below a nuv_add_library folder that its SOURCES do not name."""
    problems = []
    for dirpath, dirnames, names in os.walk(root):
        dirnames[:] = [d for d in dirnames if not d.startswith(('.', 'build'))]
        if 'CMakeLists.txt' not in names:
            continue
        place = os.path.join(dirpath, 'CMakeLists.txt')
        with open(place, encoding='utf-8') as f:
            text = re.sub(r'#.*', '', f.read())
        for name, args in DECLARATION.findall(text):
            words = args.split()
            if 'INTERFACE' in words or 'SOURCES' not in words:
                continue
            listed = set(words[words.index('SOURCES') + 1:])
            for sub, subdirs, files in os.walk(dirpath):
                if sub != dirpath and os.path.isfile(os.path.join(sub, 'CMakeLists.txt')):
                    subdirs[:] = []
                    continue
                subdirs[:] = [d for d in subdirs if not d.startswith(('.', 'build'))]
                for f in files:
                    if f.endswith(SOURCE_ENDINGS):
                        rel = os.path.relpath(os.path.join(sub, f), dirpath).replace(os.sep, '/')
                        if rel not in listed:
                            problems.append(f'{os.path.relpath(place, root)}: {name} does not list '
                                            f'"{rel}" in its SOURCES')
    return problems


def collect(root):
    files = []
    for base, _, _ in LAYERS:
        for dirpath, _, names in os.walk(os.path.join(root, base)):
            for name in names:
                if name.endswith(('.h', '.cpp')):
                    files.append(os.path.relpath(os.path.join(dirpath, name), root))
    return sorted(files)


def resolve(root, path, target):
    """The file an include names: next to the includer first, then below each layer's folder."""
    candidates = [os.path.join(os.path.dirname(path), target)]
    candidates += [os.path.join(base, target) for base, _, _ in LAYERS]
    for c in candidates:
        if os.path.isfile(os.path.join(root, c)):
            return os.path.normpath(c)
    return None


def find_cycles(edges):
    """Strongly connected components with more than one unit (Tarjan)."""
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    root = os.path.abspath(root)
    problems = []
    edges = defaultdict(set)
    why = defaultdict(list)
    allowed = declared_dependencies(root)
    for path in collect(root):
        own = unit_of(path)
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            found = resolve(root, path, target)
            if not found:
                continue  # a Qt, generated or system header
            other = unit_of(found)
            if not other or other == own:
                continue
            if own[0] == 'library' and other[0] in ('module', 'host'):
                problems.append(f'{path}: a library includes the {other[0]}: "{target}"')
            elif own[0] == 'module' and other[0] == 'host':
                problems.append(f'{path}: the module includes the host: "{target}"')
            elif other[0] == 'library' and own[0] in ('library', 'module'):
                includer = own[1] if own[0] == 'library' else 'module'
                if includer in allowed and other[1] not in allowed[includer]:
                    problems.append(f'{path}: includes "{target}" of {other[1]}, which '
                                    f'{includer} does not link (add it to its DEPS)')
            key = (own, other)
            edges[own].add(other)
            why[key].append(f'{path} -> {found}')
    for comp in find_cycles(edges):
        names = ', '.join(f'{layer} {unit}' for layer, unit in comp)
        lines = [f'folders include each other: {names}']
        members = set(comp)
        for a in comp:
            for b in sorted(edges[a] & members):
                lines += ['    ' + w for w in why[(a, b)][:3]]
        problems.append('\n'.join(lines))
    problems += unlisted_sources(root)
    for p in problems:
        print('include check: ' + p)
    if problems:
        return 1
    print('include check: no library includes the module or the host, every include is of a linked '
          'library, no folders include each other, every library lists its sources')
    return 0


if __name__ == '__main__':
    sys.exit(main())
