#!/usr/bin/env python3
"""Peer of drivers_csv_bench: Python's csv module on the same files.

Reads the roster files into one record per student, and writes the grades
of the class described by the grades file (read outside the timing) as CSV.
Prints the best read and write times in seconds.
usage: csv_peer.py OUT ROUNDS GRADES ROSTER...
"""
import csv
import sys
import time


def read_rosters(paths):
    students = []
    for path in paths:
        with open(path, newline="", encoding="cp1252") as f:
            rows = csv.reader(f)
            next(rows)
            for row in rows:
                if not row:
                    continue
                students.append({"Name": row[0] + ", " + row[1], "ID Number": row[2],
                                 "Student Email Address": row[3]})
    return students


def write_grades(out, rows):
    with open(out, "w", newline="", encoding="cp1252") as f:
        w = csv.writer(f, lineterminator="\r\n")
        for name, sid, scores, grade in rows:
            w.writerow([name, sid] + scores + [grade])


def best(rounds, work):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    out, rounds, grades, rosters = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    with open(grades, newline="", encoding="cp1252") as f:
        rows = [(r[0], r[1], r[2:-1], r[-1]) for r in csv.reader(f)]
    read = best(rounds, lambda: read_rosters(rosters))
    write = best(rounds, lambda: write_grades(out, rows))
    print("%.6f %.6f" % (read, write))


if __name__ == "__main__":
    main()
