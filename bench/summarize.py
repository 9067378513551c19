#!/usr/bin/env python3
"""The summary of a side_by_side.sh run: each case's drawn times, the ratios
that count (median of per-round ratios, with the interquartile range), the
machine's noise, and the memory and idle files."""
import csv
import glob
import os
import statistics as st
import sys

# (ours, theirs, what it is): the figures bench/README.md explains
PAIRS = [
    ("orb-warm-100", "jg-warm-100", "tap -> 100 drawn, beside jgmenu's signal"),
    ("orb-warm-1000", "jg-warm-1000", "tap -> 1,000 drawn"),
    ("orb-warm-deep", "jg-warm-deep", "tap -> deep tree drawn"),
    ("orb-cold-100", "jg-cold-100", "exec -> 100 drawn, beside jgmenu"),
    ("orb-cold-1000", "jg-cold-1000", "exec -> 1,000 drawn"),
    ("orb-cold-100", "9m-cold-100", "exec -> 100 drawn, beside 9menu"),
    ("orb-first-1000", "orb-next-1000", "first tap after /s, beside the next (1,000)"),
    ("orb-first-deep", "orb-next-deep", "first tap after /s, beside the next (deep)"),
    ("orb-first-deep", "jg-warm-deep", "first tap after /s, beside jgmenu's warm show (deep)"),
]


def drawn_times(path):
    """run -> drawn ms (the map time when nothing was drawn after it)."""
    times = {}
    for row in csv.DictReader(open(path)):
        drawn = float(row["drawn_ms"])
        if drawn < 0:
            drawn = float(row["map_ms"])
        if drawn >= 0:
            times[int(row["run"])] = drawn
    return times


def main(results):
    calib = {int(r["round"]): float(r["calib_ms"])
             for r in csv.DictReader(open(os.path.join(results, "calib.csv")))}
    c = sorted(calib.values())
    print(f"calibration (ms): min {c[0]:.0f}  median {st.median(c):.0f}  max {c[-1]:.0f}  "
          f"max/min {c[-1] / c[0]:.2f}  rounds {len(c)}")
    cases = {}
    for path in sorted(glob.glob(os.path.join(results, "*.csv"))):
        name = os.path.basename(path)[:-4]
        if name != "calib":
            cases[name] = drawn_times(path)
    print(f"\n{'case':16} {'n':>3}  drawn ms min / median / max")
    for name, t in cases.items():
        v = sorted(t.values()) or [float("nan")]
        print(f"{name:16} {len(t):3}  {v[0]:7.2f} / {st.median(v):7.2f} / {v[-1]:7.2f}")
    print("\nratios: median of per-round ratios [IQR] (ratio of medians)")
    for ours, theirs, what in PAIRS:
        if ours not in cases or theirs not in cases:
            continue
        a, b = cases[ours], cases[theirs]
        per_round = sorted(a[k] / b[k] for k in a if k in b and b[k] > 0)
        if len(per_round) < 2:
            continue
        q = st.quantiles(per_round, n=4)
        print(f"  {ours:15} / {theirs:14} {st.median(per_round):5.2f} [{q[0]:.2f}-{q[2]:.2f}]"
              f" ({st.median(a.values()) / st.median(b.values()):.2f})  {what}")
    private = {}
    for name in ["mem-start.txt", "mem-end.txt", "mem-deep.txt"]:
        path = os.path.join(results, name)
        for line in open(path) if os.path.exists(path) else []:
            words = line.split()
            kb = [int(words[i + 1]) for i, w in enumerate(words) if w in ("Private_Clean:", "Private_Dirty:")]
            if len(kb) == 2:
                private[words[0]] = sum(kb)
    print("\nprivate memory (Private_Clean + Private_Dirty, kB)")
    for ours, theirs in [("kivra-w1000-after-first-show", "jgmenu-1000-hidden-before-any-show"),
                         ("kivra-deep-after-50-shows", "jgmenu-deep-after-50-shows")]:
        if ours in private and theirs in private:
            print(f"  {ours} / {theirs}: {private[ours]} / {private[theirs]} = {private[ours] / private[theirs]:.2f}")
    if "devshell-deep" in private:
        print(f"  devshell-deep: {private['devshell-deep']}")
    for name in ["mem-start.txt", "mem-end.txt", "mem-deep.txt", "idle-before.txt", "idle-after.txt"]:
        path = os.path.join(results, name)
        if os.path.exists(path):
            print(f"\n== {name}\n" + open(path).read().rstrip())


if __name__ == "__main__":
    main(sys.argv[1])
