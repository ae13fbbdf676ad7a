#!/usr/bin/env python3
"""Writes expected.json: footer statistics of a few value sets as Python's
statistics module (and math.fsum) computes them. Run once; the output is
committed. A statistic Python refuses (too few values) is null."""
import json
import math
import os
import random
import statistics

HERE = os.path.dirname(os.path.abspath(__file__))

rng = random.Random(20240611)
SETS = {
    "one_to_four": [1.0, 2.0, 3.0, 4.0],
    "unsorted_even": [5.0, 1.0, 3.0, 2.0],
    "negatives_odd": [-2.5, 7.25, -0.125, 3.0, 11.5],
    "large_offset": [1e9 + 0.1 * i for i in range(1, 21)],
    "random_prices": [round(rng.uniform(0, 500), 2) for _ in range(57)],
    "single": [42.5],
    "empty": [],
}


def safe(f, values):
    try:
        return float(f(values))
    except statistics.StatisticsError:
        return None


def main():
    out = []
    for name, values in SETS.items():
        out.append({
            "name": name,
            "values": values,
            "count": len(values),
            "min": min(values) if values else None,
            "max": max(values) if values else None,
            "sum": math.fsum(values),
            "mean": safe(statistics.mean, values),
            "median": safe(statistics.median, values),
            "variance": safe(statistics.variance, values),
            "stdev": safe(statistics.stdev, values),
        })
    with open(os.path.join(HERE, "expected.json"), "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
