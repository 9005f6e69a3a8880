#!/usr/bin/env python3
"""Writes the generated example projects of examples/ (fixed seeds, so the files
are reproducible). The worked 2 x 2 x 2 example is typed by hand."""
import random
from pathlib import Path

EXAMPLES = Path(__file__).resolve().parent.parent / "examples"


def write(name, sites, samples, analyses, rows):
    lines = [str(sites), str(samples), str(analyses)]
    for reference, values in rows:
        lines.append(reference + " " + "".join("%g " % v for v in values))
    (EXAMPLES / name).write_text("\n".join(lines) + "\n")


def soil_survey():
    # Copper (mg/kg) in topsoil at 40 sites, duplicate samples, duplicate
    # analyses. Outliers: a contaminated sample bag at site 7, a transcription
    # error (decimal point lost) at site 23, a slag-heap hotspot at site 31.
    rng = random.Random(1987)
    rows = []
    for i in range(1, 41):
        site = rng.lognormvariate(3.4, 0.35)
        values = []
        for j in range(2):
            sample = site * rng.lognormvariate(0, 0.12)
            for k in range(2):
                values.append(round(sample * rng.gauss(1, 0.04), 1))
        if i == 7:
            values[2] = round(values[2] * 4.2, 1)
            values[3] = round(values[3] * 4.0, 1)
        if i == 23:
            values[1] = round(values[1] * 10, 0)
        if i == 31:
            values = [round(v * 6.5, 1) for v in values]
        rows.append(("CU-%02d" % i, values))
    write("soil-copper-40x2x2.prj", 40, 2, 2, rows)


def lake_sediments():
    # Lead (mg/kg) in lake sediment cores: 12 sites, 3 cores per site, 2
    # analyses per core; clean data without outliers.
    rng = random.Random(2024)
    rows = []
    for i in range(1, 13):
        site = rng.gauss(42, 9)
        values = []
        for j in range(3):
            sample = site + rng.gauss(0, 2.5)
            for k in range(2):
                values.append(round(sample + rng.gauss(0, 1.2), 2))
        rows.append(("LK%02d" % i, values))
    write("lake-lead-12x3x2.prj", 12, 3, 2, rows)


if __name__ == "__main__":
    soil_survey()
    lake_sediments()
