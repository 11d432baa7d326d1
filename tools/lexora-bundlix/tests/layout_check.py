#!/usr/bin/env python3
"""Holds the folders' #include lines against their CMake rows.

Usage: layout_check.py PACKAGE_DIR

The folders stand in layers, each including only folders of lower layers:
  text, os | toml, spdx, bcp47, tar | data | rules, fetch | publish | app
and the build files must say the same:
  - the library lexora_<folder> links exactly the libraries of the other folders that the folder's
    own files (tests aside) include: PUBLIC those its headers include, PRIVATE those only its
    sources include;
  - a test program, fuzz target or benchmark includes only folders that it links, directly or through
    a PUBLIC link;
  - only os/ includes the system's own headers (it alone calls the system).
A header-only include would otherwise point upward, or past a PRIVATE link, unseen by the linker.
Prints each breach and exits 1, or prints one line and exits 0.
"""

import glob
import os
import re
import sys

LAYERS = [["text", "os"], ["toml", "spdx", "bcp47", "tar"], ["data"], ["rules", "fetch"], ["publish"],
          ["app"]]
LAYER = {folder: i for i, layer in enumerate(LAYERS) for folder in layer}
# os/ sits above text/ in the same floor: it may use text/, never the reverse.
BELOW = {"os": {"text"}}
SUPPORT = {"tests", "fuzz", "bench"}  # included by test programs, fuzz targets and benchmarks only
SYSTEM_HEADERS = re.compile(r'#include <(unistd|fcntl|dirent|dlfcn|malloc|spawn|poll|signal)\.h>|'
                            r'#include <sys/')
INCLUDE = re.compile(r'^#include "([a-z0-9_]+)/', re.M)


def folder_includes(paths):
    found = set()
    for path in paths:
        with open(path, encoding="utf-8") as f:
            found.update(INCLUDE.findall(f.read()))
    return found


def cmake_calls(text, name):
    """The argument lists of every call of `name` in a CMake text (comments aside), as tokens."""
    text = re.sub(r"#.*", "", text)
    return [call.split() for call in re.findall(r"\b" + name + r"\(([^)]*)\)", text)]


def keyword_args(tokens, keyword, keywords):
    values, taking = [], False
    for token in tokens:
        if token in keywords:
            taking = token == keyword
        elif taking:
            values.append(token)
    return values


def may_include(folder, other):
    return LAYER[other] < LAYER[folder] or other in BELOW.get(folder, set())


def main(package):
    breaches = []
    links = {}  # library -> {"PUBLIC": set, "PRIVATE": set}
    programs = []  # (name, folder, sources, libraries)
    for folder in LAYER:
        with open(os.path.join(package, folder, "CMakeLists.txt"), encoding="utf-8") as f:
            cmake = f.read()
        library = "lexora_" + folder
        rows = {"PUBLIC": set(), "PRIVATE": set()}
        for tokens in cmake_calls(cmake, "target_link_libraries"):
            if tokens and tokens[0] == library:
                for scope in rows:
                    rows[scope].update(t for t in keyword_args(tokens[1:], scope, {"PUBLIC", "PRIVATE", "INTERFACE"})
                                       if t.startswith("lexora_"))
        links[library] = rows
        for tokens in cmake_calls(cmake, "lexora_add_tests"):
            keywords = {"SOURCES", "LIBS", "E2E"}
            sources = [os.path.join(package, folder, s) for s in keyword_args(tokens[1:], "SOURCES", keywords)]
            programs.append((tokens[0], folder, sources, keyword_args(tokens[1:], "LIBS", keywords)))

        own = [p for p in glob.glob(os.path.join(package, folder, "*.[ch]pp")) if not p.endswith("_test.cpp")]
        headers = [p for p in own if p.endswith(".hpp")]
        included = folder_includes(own) - {folder}
        for other in sorted(included):
            if other not in LAYER:
                breaches.append(f"{folder}/ includes {other}/, which is no folder of the tool")
            elif not may_include(folder, other):
                breaches.append(f"{folder}/ includes {other}/, which is not below it")
        wanted_public = {"lexora_" + f for f in folder_includes(headers) - {folder}}
        wanted_private = {"lexora_" + f for f in included} - wanted_public
        if rows["PUBLIC"] != wanted_public or rows["PRIVATE"] != wanted_private:
            breaches.append(f"{library} links PUBLIC {sorted(rows['PUBLIC'])} PRIVATE {sorted(rows['PRIVATE'])}; "
                            f"its headers include {sorted(wanted_public)} and its sources also "
                            f"{sorted(wanted_private)}")
        if folder != "os":
            for path in own:
                with open(path, encoding="utf-8") as f:
                    if SYSTEM_HEADERS.search(f.read()):
                        breaches.append(f"{os.path.relpath(path, package)} includes a system header; only os/ may")

    fuzz_dir = os.path.join(package, "fuzz")
    with open(os.path.join(fuzz_dir, "CMakeLists.txt"), encoding="utf-8") as f:
        for tokens in cmake_calls(f.read(), "lexora_fuzz_target"):
            if tokens[0] == "target":
                continue  # the function's own definition
            sources = [os.path.join(fuzz_dir, tokens[0] + "_fuzz.cpp")]
            programs.append((tokens[0] + "_fuzz", "fuzz", sources, keyword_args(tokens[1:], "LIBS", {"LIBS"})))

    bench_dir = os.path.join(package, "bench")
    with open(os.path.join(bench_dir, "CMakeLists.txt"), encoding="utf-8") as f:
        bench_cmake = f.read()
    bench_links = {tokens[0]: tokens[1:] for tokens in cmake_calls(bench_cmake, "target_link_libraries")}
    for tokens in cmake_calls(bench_cmake, "add_executable"):
        sources = [os.path.join(bench_dir, s) for s in tokens[1:] if os.path.exists(os.path.join(bench_dir, s))]
        libraries = [t for t in bench_links.get(tokens[0], []) if t not in {"PUBLIC", "PRIVATE", "INTERFACE"}]
        programs.append((tokens[0], "bench", sources, libraries))

    def reachable(library):
        found, todo = set(), [library]
        while todo:
            current = todo.pop()
            if current in found:
                continue
            found.add(current)
            todo.extend(links.get(current, {}).get("PUBLIC", ()))
        return found

    for name, folder, sources, libraries in programs:
        usable = set()
        for library in libraries:
            usable |= reachable(library)
        for other in sorted(folder_includes(sources) - SUPPORT - {folder}):
            if "lexora_" + other not in usable:
                breaches.append(f"{name} includes {other}/ but links neither lexora_{other} nor a library that "
                                f"passes it on")

    for breach in breaches:
        print(breach)
    if breaches:
        return 1
    print(f"layout: {len(LAYER)} folders and {len(programs)} test, fuzz and bench programs hold to their layers "
          f"and links")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
