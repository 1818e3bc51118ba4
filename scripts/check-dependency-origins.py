#!/usr/bin/env python3
"""Checks that every program and library the build finds, and every tool the scripts call, comes from
a Debian package the project's lists name (deps/debian-packages.txt for the native build, with
deps/web-packages.txt besides for the browser build), or from a package those depend on, or from the
base system (Essential or Priority: required, which every Debian root has).

  check-dependency-origins.py SOURCE BUILD... [--web WEB_BUILD] [--lists DIR]

What is checked: each absolute path in a build's CMakeCache.txt (find_program, find_file,
find_library, find_package, pkg_check_modules results) outside the clone and the project's caches,
the tools the shell scripts start, and the tools the Python and JavaScript helpers run. Each path is
traced to its package with dpkg -S; each list's closure comes from apt-cache depends --recurse
(Depends and Pre-Depends only, as apt-get install --no-install-recommends installs).
--lists DIR reads the two lists from DIR instead of SOURCE/deps (to try a changed list).
Exits 1 naming each tool found outside them and the package that holds it.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

NATIVE_LIST = "debian-packages.txt"
WEB_LIST = "web-packages.txt"

# Scripts of the browser build: their tools may come from either list.
WEB_SCRIPTS = ("web.sh", "web/libraries.sh", "scripts/install-web-deps.sh")
SYSTEM_FOLDERS = ("/usr/bin", "/bin", "/usr/sbin", "/sbin", "/usr/games")
# Cache entries no part of the build uses: install folders; CMake's probes for binary utilities the
# builds never run (the compiler drivers link; nothing is built with link-time optimisation, and
# nothing reads object files back);
# find_package(X11)'s search for every X extension library (the tests link only libX11).
UNUSED_PROBES = r"CMAKE_INSTALL|CMAKE_(ADDR2LINE|DLLTOOL|LINKER|NM|OBJCOPY|OBJDUMP|READELF|\w+_COMPILER_(AR|RANLIB))$"
NATIVE_UNUSED = re.compile(rf"^({UNUSED_PROBES}|X11_(?!X11_))")
# The browser build links no X library.
WEB_UNUSED = re.compile(rf"^({UNUSED_PROBES})")
SHELL_KEYWORDS = {"if", "then", "else", "elif", "fi", "do", "done", "while", "until", "for", "in",
                  "case", "esac", "function", "select", "time", "!", "{", "}", "[[", "]]"}
# Words after which the next word is the command run.
COMMAND_PREFIXES = {"exec", "command", "env", "sudo", "nice", "timeout", "xargs", "nohup", "chroot"}
# Tools a helper runs: Python's subprocess lists and node's execFile/spawn.
HELPER_CALL = re.compile(
    r"""(?:subprocess\.(?:run|call|check_call|check_output|Popen)\(\s*\[|"""
    r"""(?:execFileSync|execFile|spawnSync|spawn)\(\s*)["']([A-Za-z][\w.+-]*)["']""")


def read_list(path):
    return [line.strip() for line in path.read_text().splitlines()
            if line.strip() and not line.lstrip().startswith("#")]


def closure(packages):
    """The packages and everything they depend on, among the installed ones."""
    run = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--installed", "--no-recommends", "--no-suggests",
         "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", *packages],
        capture_output=True, text=True, check=False)
    names = set(packages)
    for line in run.stdout.splitlines():
        if line and not line.startswith(" "):
            names.add(line.strip("<>").split(":")[0])
    return names


def base_system():
    run = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Essential} ${Priority}\n"],
                         capture_output=True, text=True, check=True)
    base = set()
    for line in run.stdout.splitlines():
        name, essential, priority = (line.split() + ["", ""])[:3]
        if essential == "yes" or priority == "required":
            base.add(name)
    return base


def variants(path):
    """The names dpkg may know `path` by: itself, its target, and both sides of the merged /usr."""
    names = [str(path), os.path.realpath(path)]
    for name in list(names):
        if name.startswith("/usr/"):
            names.append(name[len("/usr"):])
        elif name.startswith(("/lib", "/bin", "/sbin")):
            names.append("/usr" + name)
    return names


def owners(paths):
    """{path: [packages holding it]} for the paths, following links and across the merged /usr."""
    asked = sorted({name for path in paths for name in variants(path)})
    run = subprocess.run(["dpkg", "-S", *asked], capture_output=True, text=True, check=False)
    held = {}
    for line in run.stdout.splitlines():
        packages, _, found = line.rpartition(": ")
        if found in asked:
            held.setdefault(found, []).extend(name.strip().split(":")[0] for name in packages.split(","))
    return {path: next((held[name] for name in variants(path) if name in held), []) for path in paths}


def cache_paths(build, skipped_roots, unused):
    """(entry, path) for each absolute path the build's cache holds outside the skipped roots."""
    cache = Path(build) / "CMakeCache.txt"
    if not cache.is_file():
        sys.exit(f"check-dependency-origins: no {cache} (configure the build first)")
    entry = re.compile(r"^([^#/:][^:]*):(FILEPATH|PATH|STRING)=(/.*)$")
    for line in cache.read_text().splitlines():
        match = entry.match(line)
        if not match or unused.match(match.group(1)):
            continue
        for value in match.group(3).split(";"):
            path = os.path.normpath(value)
            if os.path.exists(path) and not any(path == root or path.startswith(root + "/")
                                                 for root in skipped_roots):
                yield match.group(1), path


def unquoted(text):
    """The script without its comments and quoted text, keeping the commands of $(...) written
    inside double quotes."""
    out = []
    i = 0
    in_double = False
    while i < len(text):
        c = text[i]
        if c == "\\":
            i += 2
            continue
        if in_double:
            if c == '"':
                in_double = False
                out.append(" ")
            elif text.startswith("$(", i):
                out.append(" ; ")
                in_double = False
                depth, i = 1, i + 2
                start = i
                while i < len(text) and depth:
                    depth += {"(": 1, ")": -1}.get(text[i], 0)
                    i += 1
                out.append(unquoted(text[start:i - 1]) + " ; ")
                in_double = True
                continue
            i += 1
            continue
        if c == "'":
            end = text.find("'", i + 1)
            i = len(text) if end < 0 else end + 1
            out.append(" ")
            continue
        if c == '"':
            in_double = True
        elif c == "#" and (i == 0 or text[i - 1] in " \t\n;|&("):
            end = text.find("\n", i)
            i = len(text) if end < 0 else end
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def shell_commands(script):
    """The words a shell script starts as commands."""
    words = set()
    for part in re.split(r"\|\||&&|[|;&()`\n]|\$\(", unquoted(script.read_text())):
        tokens = part.split()
        while tokens and (tokens[0] in SHELL_KEYWORDS or re.match(r"^\w+=", tokens[0])
                          or tokens[0] in COMMAND_PREFIXES or tokens[0].startswith("-")):
            tokens.pop(0)
        if tokens and re.fullmatch(r"[a-z][\w.+-]*", tokens[0]):
            words.add(tokens[0])
    return words


def helper_commands(path):
    return set(HELPER_CALL.findall(path.read_text(errors="replace")))


def system_tool(name):
    """Where a fresh Debian root would find the tool `name`: the system's own folders first (this
    machine may put others ahead in PATH), else wherever PATH has it; None when nothing does."""
    for folder in SYSTEM_FOLDERS:
        path = os.path.join(folder, name)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    return shutil.which(name)


def source_files(source):
    """The files of the source tree, without build folders (tests change them while this runs),
    installed packages and git's own."""
    skipped = {"node_modules", ".git"}
    for folder, subfolders, files in os.walk(source):
        top = Path(folder) == source
        subfolders[:] = [name for name in subfolders if name not in skipped and not (top and name.startswith("build"))]
        for name in files:
            yield Path(folder) / name


def script_tools(source):
    """(script, tool path, for the web) for each tool the project's scripts and helpers run."""
    for path in sorted(source_files(source)):
        relative = path.relative_to(source)
        if not path.is_file():
            continue
        if path.suffix == ".sh":
            words = shell_commands(path)
        elif path.suffix in (".py", ".mjs", ".js"):
            words = helper_commands(path)
        else:
            continue
        web = str(relative) in WEB_SCRIPTS or relative.parts[0] == "web"
        for word in sorted(words):
            found = system_tool(word)
            if found:
                yield str(relative), word, found, web


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source")
    parser.add_argument("native_builds", nargs="+", metavar="BUILD")
    parser.add_argument("--web", dest="web_build")
    parser.add_argument("--lists")
    arguments = parser.parse_args()
    source = Path(arguments.source).resolve()
    lists = Path(arguments.lists or source / "deps")
    base = base_system()
    native_list = read_list(lists / NATIVE_LIST)
    native = closure(native_list) | base
    web = closure(native_list + read_list(lists / WEB_LIST)) | base
    builds = arguments.native_builds + ([arguments.web_build] if arguments.web_build else [])
    skipped_roots = [str(source), os.path.expanduser("~/.cache/popcomb-web")]
    skipped_roots += [os.path.realpath(build) for build in builds]

    wanted = []  # (what, path, allowed packages, the lists' names)
    for build in arguments.native_builds:
        for entry, path in cache_paths(build, skipped_roots, NATIVE_UNUSED):
            wanted.append((f"{os.path.basename(os.path.realpath(build))} {entry}", path, native, NATIVE_LIST))
    if arguments.web_build:
        for entry, path in cache_paths(arguments.web_build, skipped_roots, WEB_UNUSED):
            wanted.append((f"{os.path.basename(os.path.realpath(arguments.web_build))} {entry}", path, web, f"{NATIVE_LIST} and {WEB_LIST}"))
    for script, tool, path, for_web in script_tools(source):
        if for_web:
            wanted.append((f"{script} runs {tool}", path, web, f"{NATIVE_LIST} and {WEB_LIST}"))
        else:
            wanted.append((f"{script} runs {tool}", path, native, NATIVE_LIST))

    held = owners([path for _, path, _, _ in wanted])
    faults = []
    for what, path, allowed, list_names in wanted:
        if not held[path]:
            faults.append(f"{what}: {path} is not from any Debian package")
        elif not set(held[path]) & allowed:
            faults.append(f"{what}: {path} is in {', '.join(held[path])}, which {list_names} do not bring")
    checked = len(wanted)
    for fault in faults:
        print(fault)
    print(f"{checked} found programs, libraries and tools checked, {len(faults)} from outside the lists")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
