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


# Where fits from x0 times 10^(−1…2) ended at the local minima the model's
# description lists, a pole between two abscissae (scripts/local-minima.py).
LOCAL_MINIMA = [
    [0.22363975, -8.7615054, 12.583951],
    [0.052165207, -0.38651851, 3.9745713],
    [0.2342159, -4.4496702, 8.4508395],
    [0.12740585, -0.85354472, 4.7048446],
    [0.22310599, -2.6211121, 6.7106209],
    [0.1880385, -1.5530064, 5.5951038],
]
