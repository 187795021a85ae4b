#!/usr/bin/env python3
"""Fits each curve with built-in data from many random starts and tallies
how the fits end, to check the verdicts at scale: a fit called a minimum
must be one. Each start draws every parameter from a fixed seed, around
the standard start (x0_j times a factor between 1/10 and 10, log-uniform,
or for a zero x0_j a value within ±1/10), so the same scan runs the same
fits on every build.

    python3 scripts/scan-starts.py [--modelhost PATH] [--starts N] [--seed S]

Prints, per curve, the count of each verdict, the distinct sums of squares
the minima reach, and every "minimum" with a parameter beyond 1000 times
its start's scale (max(|start|, 1)); exits 1 if there is such a minimum
whose sum of squares is above the curve's published minimum by more than
1e-6 relative, which would be a drift called a minimum.
"""
import argparse
import collections
import json
import random
import subprocess
import sys


def run(modelhost, arguments):
    # (An emulator, such as wine, may stand before the program.)
    out = subprocess.run(modelhost.split() + arguments, capture_output=True, text=True)
    return json.loads(out.stdout.replace("\r", ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--modelhost", default="build/linux/modelhost")
    parser.add_argument("--starts", type=int, default=400)
    parser.add_argument("--seed", type=int, default=20261225)
    options = parser.parse_args()
    models = run(options.modelhost, ["models", "--json"])
    suspicious = 0
    for model in models:
        if "data" not in model or "published" not in model:
            continue
        rng = random.Random(f"{options.seed}-{model['model']}")
        published = model["published"]["minimum_sum_of_squares"]
        verdicts = collections.Counter()
        minima = collections.Counter()
        flagged = []
        for _ in range(options.starts):
            start = []
            for parameter in model["parameters"]:
                x0 = parameter["start"]
                start.append(x0 * 10 ** rng.uniform(-1, 1) if x0 != 0 else rng.uniform(-0.1, 0.1))
            arguments = ["fit", model["model"], "--json"]
            for parameter, value in zip(model["parameters"], start):
                arguments += ["--param", f"{parameter['name']}={value!r}"]
            report = run(options.modelhost, arguments)
            verdicts[report["verdict"]] += 1
            if report["verdict"] != "minimum":
                continue
            minima[f"{report['sum_of_squares']:.6g}"] += 1
            grown = [name for name, value in zip(report["parameters"], report["parameters"].values())
                     if abs(value) > 1000 * max(abs(start[list(report["parameters"]).index(name)]), 1.0)]
            if grown:
                high = report["sum_of_squares"] > published * (1 + 1e-6)
                suspicious += high
                flagged.append((report["sum_of_squares"], grown, "ABOVE THE MINIMUM" if high else "at the minimum",
                                " ".join(arguments[3:])))
        print(f"{model['model']}: {dict(verdicts)}")
        print(f"  minima reached (sum of squares: fits): {dict(minima)}")
        for sum_of_squares, grown, where, start in flagged:
            print(f"  minimum with {', '.join(grown)} beyond 1000 x its start: {sum_of_squares:.6g}, {where}: {start}")
    sys.exit(1 if suspicious else 0)


main()
