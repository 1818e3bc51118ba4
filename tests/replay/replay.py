#!/usr/bin/env python3
"""Replays a scripted play with the desktop program and prints what it did in a stable text form.

  replay.py PROGRAM SCRIPT                  runs PROGRAM --headless with the seed and frame count
                                            named on the script's first line, into a fresh data
                                            folder, and prints the result
  replay.py --format LOG DATA [RESOURCES]   prints the same form from a log and a data folder
                                            written elsewhere (another build of the game)
  replay.py --check PROGRAM SCRIPT          replays twice and fails unless both give the same
                                            form and it holds won levels of both worlds

The form: the game's log lines, then the host methods' lines (their wording is the host's own),
then the rows of both database tables, the leaderboard and the preference store. Paths inside log
lines are written as DATA and RESOURCES.
"""
import os
import re
import sqlite3
import subprocess
import sys
import tempfile

HOST_PREFIXES = ("GameLibActivity:", "AppActivity:", "SqliteUtil:", "Leaderboard:", "AwardCoins:", "popcomb:")
HEADER = re.compile(r"^# popcomb --headless --seed (\d+) --frames (\d+) --input THIS_FILE$")


def read_header(script):
    with open(script, encoding="utf-8") as lines:
        match = HEADER.match(lines.readline().rstrip("\n"))
    if not match:
        sys.exit(f"replay.py: {script} does not start with the replay command line")
    return match.group(1), match.group(2)


def normalised(line, data, resources):
    for path, name in ((data, "DATA"), (resources, "RESOURCES")):
        if path:
            line = line.replace(os.path.realpath(path), name).replace(os.path.abspath(path), name)
    return line


def table(database, name):
    columns = [row[1] for row in database.execute(f"pragma table_info({name})")]
    rows = database.execute(f"select * from {name} order by rowid").fetchall()
    out = [f"== {name} ({' '.join(columns)})"]
    out += [" ".join(str(value) for value in row) for row in rows]
    return out


def stable_form(log_text, data, resources=None):
    lines = [normalised(line, data, resources) for line in log_text.splitlines()]
    out = ["== game log"] + [line for line in lines if not line.startswith(HOST_PREFIXES)]
    out += ["== host log"] + [line for line in lines if line.startswith(HOST_PREFIXES)]
    database_path = os.path.join(data, "databases", "bub")
    if os.path.exists(database_path):
        database = sqlite3.connect(f"file:{database_path}?mode=ro", uri=True)
        out += table(database, "bubbles") + table(database, "achieve")
        database.close()
    else:
        out += ["== no database"]
    for name, path in (("leaderboard", os.path.join(data, "leaderboard")),):
        out.append(f"== {name}")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as text:
                out += text.read().splitlines()
    files = os.path.join(data, "files")
    for entry in sorted(os.listdir(files)) if os.path.isdir(files) else []:
        out.append(f"== files/{entry}")
        with open(os.path.join(files, entry), encoding="utf-8", errors="replace") as text:
            out += text.read().splitlines()
    return "\n".join(out) + "\n"


def replay(program, script):
    seed, frames = read_header(script)
    resources = os.path.join(os.path.dirname(os.path.abspath(program)), "resources")
    with tempfile.TemporaryDirectory(prefix="popcomb-replay-") as scratch:
        data = os.path.join(scratch, "data")
        # A sanitizer build counts the caches the program keeps to its end as leaks.
        sanitizer = os.environ.get("ASAN_OPTIONS", "")
        environment = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy",
                           ASAN_OPTIONS=(sanitizer + ":" if sanitizer else "") + "detect_leaks=0")
        run = subprocess.run(
            [program, "--headless", "--seed", seed, "--frames", frames, "--data-dir", data, "--input", script],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment, check=False)
        if run.returncode != 0:
            sys.stderr.write(run.stderr.decode("utf-8", "replace"))
            sys.exit(f"replay.py: {program} ended with {run.returncode}")
        return stable_form(run.stderr.decode("utf-8", "replace"), data, resources)


def won_levels(form, game_type):
    rows = form.split("== bubbles", 1)[1].split("== achieve", 1)[0].splitlines()[1:]
    return sum(1 for row in rows if row.split()[3] != "0" and row.split()[4] == str(game_type))


def check(program, script):
    first = replay(program, script)
    second = replay(program, script)
    if first != second:
        for number, (a, b) in enumerate(zip(first.splitlines(), second.splitlines()), 1):
            if a != b:
                sys.exit(f"replay.py: the two replays differ from line {number}:\n  {a}\n  {b}")
        sys.exit("replay.py: the two replays differ in length")
    wins = (won_levels(first, 1), won_levels(first, 2))
    if min(wins) < 3 or "game win" not in first:
        sys.exit(f"replay.py: too little was won to compare: {wins[0]} and {wins[1]} levels")
    print(f"the same twice: {len(first.splitlines())} lines, {wins[0]} + {wins[1]} levels won")


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "--check":
        check(arguments[1], arguments[2])
    elif len(arguments) >= 3 and arguments[0] == "--format":
        with open(arguments[1], encoding="utf-8", errors="replace") as log:
            sys.stdout.write(stable_form(log.read(), arguments[2], arguments[3] if len(arguments) > 3 else None))
    elif len(arguments) == 2:
        sys.stdout.write(replay(arguments[0], arguments[1]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
