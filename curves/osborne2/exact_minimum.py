"""Osborne 2's case for scripts/exact-minima.py: its formula and analytic
derivatives, written again from the published problem, its data and where
Gauss-Newton starts (near the published solution)."""
import mpmath as mp

PREFIX = "Osb2"
DATA = "osborne2.csv"
NEAR = [1.3099, 0.4315, 0.6336, 0.5994, 0.7541, 0.9043, 1.3658, 4.8237, 2.3987, 4.5689, 5.6753]


def model(x, t):
    e = mp.exp(-x[4] * t)
    value, grad = x[0] * e, [e, 0, 0, 0, -t * x[0] * e, 0, 0, 0, 0, 0, 0]
    for k in range(3):
        a, rate, centre = x[1 + k], x[5 + k], x[8 + k]
        d = t - centre
        g = mp.exp(-rate * d * d)
        value += a * g
        grad[1 + k] = g
        grad[5 + k] = -d * d * a * g
        grad[8 + k] = 2 * rate * d * a * g
    return value, grad


# Where fits from x0 times 10^(−1…2) ended at the local minima the model's
# description lists, the bells elsewhere (scripts/local-minima.py).
LOCAL_MINIMA = [
    [2.8297509, 0.59665526, 0.48186947, -1.4724263, 0.56407158, 5.0743971, 2.3780275, 0.36281446, 5.6337026,
     4.6033948, -0.15779975],
    [1.6740924, -0.51308215, -0.51522415, -0.72565773, 0.17059891, 11.359949, 1.1210409, 0.53179227, 6.3331807,
     3.3715359, 1.0720093],
    [1.0877072, 0.42599739, 0.63207929, 0.18934231, 1.2161894, 0.15991556, 0.68851855, 2.68044, 1.8801611,
     5.1194483, 2.3189573],
    [1.2502489, 0.29614403, 0.62936114, 0.7165882, 1.6710074, 2.6715266, 0.70391445, 0.55712913, 0.67858526,
     2.152944, 4.9733993],
    [3.2832101, -2.0445714, 0.090232374, 0.56949528, 0.60350238, 0.28716503, 258.52703, 0.82915492, -0.48051466,
     1.9186266, 5.1502386],
]
