#!/usr/bin/env python3
"""Peer for the document-store benchmark: Python's configparser reading and
writing the same file. Prints the best read and write times in seconds."""
import configparser
import sys
import time


def load(path):
    parser = configparser.RawConfigParser(strict=False, interpolation=None)
    parser.optionxform = str  # keep the keys' case
    with open(path, encoding="cp1252", newline="") as f:
        parser.read_file(f)
    return parser


def main():
    path, out, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    best_read = best_write = float("inf")
    for _ in range(rounds):
        t = time.perf_counter()
        parser = load(path)
        best_read = min(best_read, time.perf_counter() - t)
        t = time.perf_counter()
        with open(out, "w", encoding="cp1252", newline="\r\n") as f:
            parser.write(f, space_around_delimiters=False)
        best_write = min(best_write, time.perf_counter() - t)
    print(f"{best_read:.6f} {best_write:.6f}")


if __name__ == "__main__":
    main()
