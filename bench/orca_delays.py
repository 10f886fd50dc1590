# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""How soon Orca speaks what the learner is told: plays the window and the
page in each engine a few times with Orca running (tests/shared/orca_on_xvfb.sh)
and gives, per client, the median and the worst delay from the key press or
click to Orca's utterance, of a check's result and of a new level, as
its speech service receives them.

Usage: orca_delays.py PROGRAM SITE_DIR SOURCE_DIR [RUNS [CLIENT...]]
       CLIENT: window, chromium or firefox (all three by default)
"""

import os
import re
import statistics
import subprocess
import sys


def main():
    program, site, source = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    clients = sys.argv[5:] or ["window", "chromium", "firefox"]
    script = os.path.join(source, "tests", "shared", "orca_on_xvfb.sh")
    player = os.path.join(source, "tests", "web", "orca_web.py")
    orca = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout.strip()
    print("%s, %d runs of each client" % (orca, runs))
    print("%-10s %-8s %8s %8s %6s" % ("client", "what", "median", "worst", "heard"))
    for client in clients:
        command = [script, program] if client == "window" else [script, player, site, source, client]
        delays = {"check": [], "level": []}
        failed = 0
        for _ in range(runs):
            run = subprocess.run(command, capture_output=True, text=True)
            failed += run.returncode != 0
            for what, delay in re.findall(r"^delay: (.*): ([0-9.]+) s$", run.stdout, re.M):
                if not what.startswith("Tab"):
                    delays["level" if what.startswith("Далее") else "check"].append(float(delay))
        for what, found in delays.items():
            if found:
                print("%-10s %-8s %7.2fs %7.2fs %6d" % (client, what, statistics.median(found), max(found), len(found)))
        if failed:
            print("%-10s %d of %d runs failed" % (client, failed, runs))


if __name__ == "__main__":
    main()
