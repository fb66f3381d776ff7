#!/usr/bin/env python3
"""The balance matrix: every level of every world on every difficulty with several seeds, played by
the built-in player through `siegeline --autoplay` in batch mode (one process per world and
difficulty, at most --jobs at a time), summed up as wins and average stars per world and difficulty.

    python3 tools/balance/balance.py                      # the whole matrix, seeds 1-5, a table
    python3 tools/balance/balance.py --worlds 2 3 --seeds 1-2
    python3 tools/balance/balance.py --write docs/balance.md   # also keep the table as Markdown
    python3 tools/balance/balance.py --losses             # and list every battle that was lost

The curve holds when every world is won on easy every time, and each world's wins fall from easy to
normal to hard. A stars figure averages over all battles, a loss counting 0.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
DIFFICULTIES = ["easy", "normal", "hard"]
LINE = re.compile(r"^result: (win|loss) stars=(\d+) .* world=(\d+) level=(\d+) difficulty=(\w+) seed=(\d+)$")


def run(binary, world, difficulty, levels, seeds):
    with tempfile.TemporaryDirectory(prefix="siegeline-balance-") as save:
        out = subprocess.run([binary, "--headless", "--autoplay", "--world", str(world), "--levels", levels,
                              "--difficulty", difficulty, "--seeds", seeds, "--save-dir", save],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=False)
    results = []
    for line in out.stdout.splitlines():
        m = LINE.match(line)
        if m:
            results.append((m.group(1) == "win", int(m.group(2)), int(m.group(4)), int(m.group(6))))
        elif line.startswith("result: refused"):
            results.append((False, 0, int(re.search(r"level=(\d+)", line).group(1)), -1))
    return world, difficulty, results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "siegeline"))
    parser.add_argument("--worlds", nargs="*", type=int, default=[1, 2, 3, 4, 5, 6])
    parser.add_argument("--levels", default="1-30")
    parser.add_argument("--seeds", default="1-5")
    parser.add_argument("--difficulties", nargs="*", default=DIFFICULTIES)
    parser.add_argument("--jobs", type=int, default=4, help="battle processes at a time")
    parser.add_argument("--write", help="also write the table to this Markdown file")
    parser.add_argument("--losses", action="store_true", help="list every lost battle")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        print(f"no game binary at {args.binary}; build it first (make build)", file=sys.stderr)
        return 2

    jobs = [(w, d) for w in args.worlds for d in args.difficulties]
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        done = list(pool.map(lambda j: run(args.binary, j[0], j[1], args.levels, args.seeds), jobs))
    table = {(w, d): r for w, d, r in done}

    head = "| World | " + " | ".join(f"{d} wins | {d} stars" for d in args.difficulties) + \
           (" | hard wins, last 5 levels |" if "hard" in args.difficulties else " |")
    rule = "|---|" + "---|---|" * len(args.difficulties) + ("---|" if "hard" in args.difficulties else "")
    rows = [head, rule]
    faults = []
    for w in args.worlds:
        cells = []
        wins_by = {}
        for d in args.difficulties:
            r = table[(w, d)]
            wins = sum(1 for won, *_ in r if won)
            stars = sum(s for _, s, *_ in r)
            wins_by[d] = wins
            cells.append(f"{wins}/{len(r)} | {stars / len(r):.2f}" if r else "0/0 | -")
        row = f"| {w} | " + " | ".join(cells) + " |"
        if "hard" in args.difficulties:
            r = table[(w, "hard")]
            last = [won for won, _, level, _ in r if level >= 26]
            row += f" {sum(last)}/{len(last)} |"
        rows.append(row)
        if "easy" in wins_by and wins_by["easy"] != len(table[(w, "easy")]):
            faults.append(f"World {w}: easy is not won every time")
        order = [wins_by[d] for d in DIFFICULTIES if d in wins_by]
        if len(order) == 3 and not (order[0] > order[1] > order[2]):
            faults.append(f"World {w}: wins do not fall from easy to normal to hard ({order})")
    text = "\n".join(rows)
    print(text)
    if args.losses:
        for (w, d), r in sorted(table.items()):
            for won, _, level, seed in r:
                if not won:
                    print(f"lost: world {w} level {level} {d} seed {seed}")
    for f in faults:
        print("curve:", f)
    if args.write:
        with open(args.write, "w", encoding="utf-8") as f:
            f.write("# Balance: the built-in player over every level\n\n")
            f.write(f"Written by `tools/balance/balance.py` (seeds {args.seeds}, levels {args.levels}); wins out of "
                    "battles played and average stars per battle (a loss counts 0).\n\n")
            f.write(text + "\n")
            if faults:
                f.write("\n" + "\n".join("- " + x for x in faults) + "\n")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
