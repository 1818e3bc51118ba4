#!/usr/bin/env python3
"""A win shared and opened with the desktop program.

  shared_win.py PROGRAM SCRIPT

Plays the first level of SCRIPT (a replay fixture: the classic world's level 1 and its help pages),
presses "Share this win" on its dialog, opens the shared link with `PROGRAM --replay FILE` in a fresh
data folder and checks that it logs the level's lines as the play did, ends on the recorded total
and leaves the progress database as a fresh start leaves it. Then each bad link of a table (empty,
another format version, other levels, truncated, bit-flipped, 1 MB) must give its one-line message
and the main menu.
"""
import base64
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import zlib

HOST = re.compile(r"^(GameLibActivity|AppActivity|SqliteUtil|Leaderboard|AwardCoins|popcomb|replay|challenge):")
SHARE_THIS_WIN = (360, 443)
MENU_LINE = "check...."
DAMAGED = "This link is damaged"
OTHER_VERSION = "This replay was made with another version of Popcomb"


def fail(message):
    sys.exit(f"shared_win.py: {message}")


def run(program, arguments, data):
    sanitizer = os.environ.get("ASAN_OPTIONS", "")
    environment = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy",
                       ASAN_OPTIONS=(sanitizer + ":" if sanitizer else "") + "detect_leaks=0")
    done = subprocess.run([program, "--headless", "--data-dir", data] + arguments, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, env=environment, check=False)
    log = done.stdout.decode("utf-8", "replace").splitlines()
    if done.returncode != 0:
        print("\n".join(log))
        fail(f"{program} {' '.join(arguments)} ended with {done.returncode}")
    return log


def first_level(script):
    """The seed, and the script's events up to the first win's dialog with a tap on Share there."""
    with open(script, encoding="utf-8") as lines:
        text = lines.read().splitlines()
    seed = re.search(r"--seed (\d+)", text[0]).group(1)
    events = []
    for line in text[1:]:
        if line.startswith("# next level"):
            break
        if line and not line.startswith("#"):
            events.append(line)
    # The next-level tap comes once the dialog is up; Share is pressed then instead.
    after = text[text.index("# next level", 1) + 1]
    frame = int(after.split()[0])
    x, y = SHARE_THIS_WIN
    events += [f"{frame} down {x} {y}", f"{frame + 2} up {x} {y}"]
    return seed, events, frame + 30


def level_lines(log):
    """From the play scene's banner to the win dialog's last line, the host's lines left out."""
    end = next((i for i, line in enumerate(log) if line.startswith("maxCombo : ")), None)
    if end is None:
        fail("no win dialog:\n  " + "\n  ".join(log[-20:]))
    start = max(i for i in range(end) if "banner at the top" in log[i])
    return [line for line in log[start + 1:end + 1] if not HOST.match(line)]


def shared_link(log, data):
    for line in log:
        match = re.search(r"(#replay=[A-Za-z0-9_-]+)", line)
        if match:
            return match.group(1)
        match = re.search(r"shareReplay: written to (\S+)", line)
        if match:
            with open(match.group(1), encoding="utf-8") as file:
                return file.read().strip()
    fail("the win was not shared")


def rows(data):
    database = sqlite3.connect(f"file:{os.path.join(data, 'databases', 'bub')}?mode=ro", uri=True)
    out = database.execute("select * from bubbles order by rowid").fetchall()
    out += database.execute("select * from achieve order by rowid").fetchall()
    database.close()
    return out


def record_bytes(link):
    value = link.split("replay=", 1)[1]
    return zlib.decompress(base64.urlsafe_b64decode(value + "=" * (-len(value) % 4)), -15)


def link_of(record):
    """Record bytes (without their checksum) as a link's fragment."""
    body = record + zlib.crc32(record).to_bytes(4, "little")
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(body) + packer.flush()
    return "#replay=" + base64.urlsafe_b64encode(packed).decode().rstrip("=")


def bad_links(good):
    record = record_bytes(good)[:-4]
    other_levels = record[:1] + bytes([record[1] ^ 0xFF]) + record[2:]
    middle = len(good) // 2
    flipped = good[:middle] + ("A" if good[middle] != "A" else "B") + good[middle + 1:]
    return [
        ("empty", "", DAMAGED),
        ("another format version", link_of(bytes([record[0] + 1]) + record[1:]), OTHER_VERSION),
        ("other levels", link_of(other_levels), OTHER_VERSION),
        ("truncated", good[: len(good) * 2 // 3], DAMAGED),
        ("bit-flipped", flipped, DAMAGED),
        ("1 MB", "#replay=" + "A" * (1 << 20), DAMAGED),
    ]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, script = sys.argv[1], sys.argv[2]
    seed, events, frames = first_level(script)
    with tempfile.TemporaryDirectory(prefix="popcomb-shared-win-") as scratch:
        played_data = os.path.join(scratch, "played")
        events_file = os.path.join(scratch, "events.txt")
        with open(events_file, "w", encoding="utf-8") as out:
            out.write("\n".join(events) + "\n")
        played = run(program, ["--seed", seed, "--frames", str(frames), "--input", events_file], played_data)
        link = shared_link(played, played_data)
        link_file = os.path.join(scratch, "link.txt")
        with open(link_file, "w", encoding="utf-8") as out:
            out.write("https://example.net/popcomb/" + link + "\n")

        watched_data = os.path.join(scratch, "watched")
        watched = run(program, ["--frames", "2000", "--replay", link_file], watched_data)
        if level_lines(watched) != level_lines(played):
            fail("the replay's lines differ from the play's:\n  " + "\n  ".join(level_lines(watched)) +
                 "\nplayed:\n  " + "\n  ".join(level_lines(played)))
        ended = [line for line in watched if line.startswith("replay: ended on")]
        total = re.match(r"replay: ended on (\d+), the link's total (\d+)", ended[0]) if ended else None
        if not total or total.group(1) != total.group(2):
            fail(f"the replay does not end on the recorded total: {ended}")
        fresh_data = os.path.join(scratch, "fresh")
        run(program, ["--frames", "200"], fresh_data)
        if rows(watched_data) != rows(fresh_data):
            fail("the replay wrote progress")
        print(f"the link ({len(link)} characters) plays {len(level_lines(played))} lines to {total.group(1)}")


        for name, text, message in bad_links(link):
            bad_file = os.path.join(scratch, "bad.txt")
            with open(bad_file, "w", encoding="utf-8") as out:
                out.write(text)
            log = run(program, ["--frames", "120", "--replay", bad_file], os.path.join(scratch, "bad-" + name[:5]))
            if message not in log or MENU_LINE not in log or any(line.startswith("replay: world") for line in log):
                fail(f"{name}: not \"{message}\" and the menu:\n  " + "\n  ".join(log))
            print(f"{name}: {message}, and the menu")


if __name__ == "__main__":
    main()
