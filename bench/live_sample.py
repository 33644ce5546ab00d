#!/usr/bin/env python3
"""Samples the CPU time and resident memory of running programs side by side, from /proc, for
SECONDS seconds: each second the resident memory, and every WINDOW seconds (default 10) the share
of a core each program used over the window, as a whole and per thread (threads of one name are
added up). Prints a line per minute and, at the end, the medians of the windows.

Usage: live_sample.py PHASE SECONDS LABEL=PID [LABEL=PID ...] [--window N]
"""
import os, statistics, sys, time

TICK = os.sysconf("SC_CLK_TCK")
PAGE = os.sysconf("SC_PAGE_SIZE")


def ticks(stat_path):
    with open(stat_path) as f:
        text = f.read()
    fields = text[text.rindex(")") + 2:].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def threads(pid):
    """Thread name to its CPU ticks, threads of one name added up."""
    out = {}
    base = "/proc/%d/task" % pid
    for tid in os.listdir(base):
        try:
            with open("%s/%s/comm" % (base, tid)) as f:
                name = f.read().strip()
            out[name] = out.get(name, 0) + ticks("%s/%s/stat" % (base, tid))
        except (FileNotFoundError, ProcessLookupError, ValueError):
            pass
    return out


def resident_mib(pid):
    with open("/proc/%d/statm" % pid) as f:
        return int(f.read().split()[1]) * PAGE / (1024 * 1024)


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def main():
    args = sys.argv[1:]
    window = 10
    if "--window" in args:
        i = args.index("--window")
        window = int(args[i + 1])
        del args[i:i + 2]
    phase, seconds = args[0], float(args[1])
    programs = [(a.split("=", 1)[0], int(a.split("=", 1)[1])) for a in args[2:]]
    cpu = {label: [] for label, _ in programs}
    per_thread = {label: {} for label, _ in programs}
    rss = {label: [] for label, _ in programs}
    loads = []
    last = {label: (time.monotonic(), ticks("/proc/%d/stat" % pid), threads(pid))
            for label, pid in programs}
    start = time.monotonic()
    next_window = start + window
    next_minute = start + 60
    minute_rss = {label: [] for label, _ in programs}
    while time.monotonic() - start < seconds:
        time.sleep(1)
        for label, pid in programs:
            try:
                value = resident_mib(pid)
            except FileNotFoundError:
                sys.exit("%s (PID %d) ended" % (label, pid))
            rss[label].append(value)
            minute_rss[label].append(value)
        now = time.monotonic()
        if now >= next_window:
            next_window += window
            loads.append(load_average())
            for label, pid in programs:
                t0, total0, threads0 = last[label]
                total, by_thread = ticks("/proc/%d/stat" % pid), threads(pid)
                span = (now - t0) * TICK / 100
                cpu[label].append((total - total0) / span)
                for name, value in by_thread.items():
                    per_thread[label].setdefault(name, []).append(
                        (value - threads0.get(name, 0)) / span)
                last[label] = (now, total, by_thread)
        if now >= next_minute:
            next_minute += 60
            line = "%s %4.1f min  load %5.1f" % (phase, (now - start) / 60, load_average())
            for label, _ in programs:
                recent = cpu[label][-6:] or [0]
                line += "  | %s cpu %5.1f%% rss %6.1f MiB (%6.1f-%6.1f)" % (
                    label, statistics.median(recent), statistics.median(minute_rss[label]),
                    min(minute_rss[label]), max(minute_rss[label]))
                minute_rss[label] = []
            print(line, flush=True)
    print("== %s: medians over %d s (windows of %d s), load average median %.1f (%.1f-%.1f)" % (
        phase, seconds, window, statistics.median(loads or [0]), min(loads or [0]),
        max(loads or [0])))
    for label, _ in programs:
        values = cpu[label] or [0]
        print("   %-6s cpu %5.1f%% of a core (%.1f-%.1f)  rss %6.1f MiB (%.1f-%.1f)" % (
            label, statistics.median(values), min(values), max(values),
            statistics.median(rss[label]), min(rss[label]), max(rss[label])))
        busy = sorted(per_thread[label].items(), key=lambda kv: -statistics.median(kv[1]))
        print("          threads: " + ", ".join(
            "%s %.1f%%" % (name, statistics.median(v)) for name, v in busy[:8]))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
