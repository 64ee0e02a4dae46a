#!/usr/bin/env python3
"""Times the start-up of two programs side by side: from the spawn to the first byte on the
program's standard output (a start-up probe writes it once its window has painted), each run
alternated with the other's, and prints the medians and their ratio.
  tools/startup-times.py <runs> <program command> -- <floor command>
"""
import statistics
import subprocess
import sys
import time


def time_to_first_byte(command):
    start = time.monotonic()
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as child:
        byte = child.stdout.read(1)
        elapsed = time.monotonic() - start
        child.wait(timeout=60)
    if not byte:
        sys.exit(f"{command[0]} ended without painting")
    return elapsed


def main():
    runs = int(sys.argv[1])
    split = sys.argv.index("--")
    program, floor = sys.argv[2:split], sys.argv[split + 1:]
    times = {"program": [], "floor": []}
    for _ in range(runs):
        times["program"].append(time_to_first_byte(program))
        times["floor"].append(time_to_first_byte(floor))
    medians = {name: statistics.median(values) for name, values in times.items()}
    for name, values in times.items():
        shown = ", ".join(f"{value * 1000:.0f}" for value in values)
        print(f"{name}: median {medians[name] * 1000:.0f} ms ({shown})")
    print(f"ratio: {medians['program'] / medians['floor']:.2f}")


if __name__ == "__main__":
    main()
