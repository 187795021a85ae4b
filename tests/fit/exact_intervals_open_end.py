"""scripts/exact-intervals.py on a profile that never reaches the level:
y = x1·(1 − e^(−x2·t)) on six points near 1, where x2 → ∞ makes the model
the constant x1, whose best sum of squares (the points' squared
deviations from their mean, by hand) is below the level, so the upper end
of x2 does not exist. The script must say it is open, and find the lower
end where the profile is at the level. Exits 77 without mpmath.

    python3 tests/fit/exact_intervals_open_end.py scripts/exact-intervals.py
"""
import runpy
import sys

try:
    import mpmath as mp
except ImportError:
    print("python3-mpmath is not installed; skipped")
    sys.exit(77)

script = runpy.run_path(sys.argv[1], run_name="exact_intervals")
exact, OpenEnd = script["exact"], script["OpenEnd"]


def model(x, t):
    e = mp.exp(-x[1] * t)
    return x[0] * (1 - e), [1 - e, x[0] * t * e]


t = [mp.mpf(k) for k in range(1, 7)]
y = [mp.mpf(v) for v in ["0.988", "1.008", "0.991", "1.009", "0.993", "1.004"]]
x, ss = exact.solve(model, t, y, [1, 4])
_, dof, errors, _ = exact.uncertainty(model, t, y, x, ss)
q = script["t_quantile"](dof, "0.95")
level = ss * (1 + q * q / dof)
mean = sum(y) / len(y)
constant = sum((yi - mean) ** 2 for yi in y)
failures = []
if not constant < level:
    failures.append(f"the case is no open one: the constant's sum of squares {constant} is not below the level {level}")
try:
    upper = script["end"](model, t, y, x, ss, ss / dof, 1, +1, q, errors[1])
    failures.append(f"x2's upper end is given as {upper}; it does not exist")
except OpenEnd as why:
    print(f"x2's upper end: open ({why})")
lower = script["end"](model, t, y, x, ss, ss / dof, 1, -1, q, errors[1])
# The profile there, minimised over x1 alone: linear in x1, so by hand,
# x1 = Σ y·g / Σ g², g = 1 − e^(−x2·t).
g = [1 - mp.exp(-lower * ti) for ti in t]
x1 = mp.fsum(yi * gi for yi, gi in zip(y, g)) / mp.fsum(gi * gi for gi in g)
at_lower = mp.fsum((yi - x1 * gi) ** 2 for yi, gi in zip(y, g))
if not (lower < x[1] and abs(at_lower - level) < mp.mpf(10) ** -25 * level):
    failures.append(f"x2's lower end {lower}: the profile there is {at_lower}, the level {level}")
print(f"x2's lower end: {mp.nstr(lower, 25)}")
if script["OPEN"] != {-1: "-kOpenEnd", +1: "kOpenEnd"}:
    failures.append(f"open ends are written {script['OPEN']}, not as description/ModelExpectations.h's kOpenEnd")
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
