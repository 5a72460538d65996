#!/usr/bin/python3
"""The curve conversion of the bench written as a lab user would with numpy.

Run by hand, numpy being installed (Debian: apt-get install python3-numpy):

    d=$(mktemp -d)
    ONDAXIS_BENCH_COURBE=$d QT_QPA_PLATFORM=offscreen build/bench/bench courbe
    /usr/bin/python3 bench/numpy_courbe.py $d   # the Debian python that has numpy

The bench leaves in the folder the simulator's reply (courbe.txt), the
preamble's numbers (preambule.txt), the program's doubles (doubles.bin) and its
median time (programme-us.txt). The script converts the same reply with
numpy.fromstring, checks that it gets the same doubles bit for bit, and prints
the median of its own runs beside the program's.
"""

import statistics
import sys
import time
import warnings

import numpy as np


def main(dossier):
    with open(f"{dossier}/courbe.txt", "rb") as f:
        courbe = f.read().decode("latin-1")
    with open(f"{dossier}/preambule.txt") as f:
        points, declenchement, x_inc, offset, echelle, zero = f.read().split()
    points, declenchement = int(points), int(declenchement)
    x_inc, offset, echelle, zero = map(float, (x_inc, offset, echelle, zero))
    attendu = np.fromfile(f"{dossier}/doubles.bin", dtype=np.float64)
    with open(f"{dossier}/programme-us.txt") as f:
        programme = float(f.read())

    def convertit():
        niveaux = np.fromstring(courbe, dtype=np.float64, sep=",")[:points]
        valeur = (niveaux - offset) * echelle + zero
        temps = (np.arange(points, dtype=np.float64) - float(declenchement)) * x_inc
        return valeur, temps

    warnings.simplefilter("ignore", DeprecationWarning)
    valeur, temps = convertit()
    obtenu = np.concatenate([valeur, temps])
    if obtenu.view(np.uint64).tolist() != attendu.view(np.uint64).tolist():
        print("numpy.fromstring : doubles différents de ceux du programme")
        return 1
    durees = []
    for _ in range(201):
        debut = time.perf_counter_ns()
        convertit()
        durees.append((time.perf_counter_ns() - debut) / 1000.0)
    numpy_us = statistics.median(durees)
    print(f"conversion d'une courbe de {points} points : programme {programme:.1f} us, "
          f"numpy.fromstring {numpy_us:.1f} us, rapport {programme / numpy_us:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
