#!/usr/bin/env python3
"""Times a full read of a table with python3-dbfread, for comparison with
BM_FullScanSocdatos.  Usage: python3 bench/dbfread_scan.py DIR/SOCDATOS.DBF [runs]"""
import sys
import time

import dbfread

path = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
best = None
for _ in range(runs):
    start = time.perf_counter()
    rows = 0
    total = 0.0
    for record in dbfread.DBF(path):
        rows += 1
        for value in record.values():
            if isinstance(value, float):
                total += value
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(f"dbfread: {rows} rows in {best * 1000:.0f} ms (best of {runs})")
