#!/usr/bin/python3
"""Large data files for the memory and time measurements of big fits
(bench/peak-rss.sh): a curve's points t,y and its abscissae alone, for a
count of points, written into a folder.

    python3 bench/big-data.py DIRECTORY COUNT

The curve is the one with the fewest parameters (by its folder's
exact_minimum.py), its abscissae spread evenly over its published data's
range, its values the formula's at the published minimum (NEAR) plus a
fixed perturbation, written with 8 and 10 significant digits so that ten
million points stay below the readers' 256 MB. Writes curve-COUNT.csv and
t-COUNT.txt, and prints the curve's prefix.
"""
import csv
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "scripts"))
import model_cases  # noqa: E402


def main():
    directory, count = pathlib.Path(sys.argv[1]), int(sys.argv[2])
    folder, case = min(model_cases.load("curves"), key=lambda c: len(c[1].NEAR))
    with open(folder / case.DATA) as published:
        lines = (line for line in published if line.strip() and not line.startswith("#"))
        t = [float(row["t"]) for row in csv.DictReader(lines)]
    low, high = min(t), max(t)
    directory.mkdir(parents=True, exist_ok=True)
    with open(directory / f"curve-{count}.csv", "w") as points, open(directory / f"t-{count}.txt", "w") as abscissae:
        points.write("t,y\n")
        abscissae.write("t\n")
        for k in range(count):
            t = float(f"{low + (high - low) * k / (count - 1):.8g}")
            y = float(case.model(case.NEAR, t)[0]) + 0.01 * math.sin(7 * k)
            points.write(f"{t:.8g},{y:.10g}\n")
            abscissae.write(f"{t:.8g}\n")
    print(case.PREFIX)


main()
