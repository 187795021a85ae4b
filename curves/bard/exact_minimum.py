"""Bard's case for scripts/exact-minima.py: its formula and analytic
derivatives, written again from the published problem, its data, where
Gauss-Newton starts (near the published solution), and the sigmas of the
weighted problem (a cycle of three over the points)."""
PREFIX = "Bard"
DATA = "bard.csv"
NEAR = [0.0824106, 1.13304, 2.34370]
WEIGHTED = ["0.01", "0.02", "0.03"]


def model(x, t):
    w = t if t <= 8 else 16 - t
    den = (16 - t) * x[1] + w * x[2]
    return x[0] + t / den, [1, -t * (16 - t) / den**2, -t * w / den**2]
