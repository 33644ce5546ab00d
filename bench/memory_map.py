#!/usr/bin/env python3
"""Where the resident memory of running programs goes, side by side, from /proc/PID/smaps: the
resident size of each mapped file (libraries, fonts) and of the heap, the other threads' malloc
arenas and the other anonymous memory (the graphics driver's, blocks mapped on their own), the
largest first, with the total of each program. A file the programs share (a library) is counted
in full for each, as the resident size of /proc/PID/status counts it.

Usage: memory_map.py LABEL=PID [LABEL=PID ...] [--top N]   (default 25 lines)
"""
import collections, re, sys

MAPPING = re.compile(r"^[0-9a-f]+-[0-9a-f]+ ")


def resident_by_mapping(pid):
    """Mapping name ([heap], [anon], a file path) to its resident KiB."""
    out = collections.Counter()
    name = None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            if MAPPING.match(line):
                fields = line.split()
                name = fields[5] if len(fields) > 5 else "[anon]"
                # glibc makes the arenas of other threads than the first at multiples of 64 MiB.
                if name == "[anon]" and int(fields[0].split("-")[0], 16) % (64 << 20) == 0:
                    name = "[arena]"
                # Thread stacks, the QML engine's and the allocator's regions: anonymous alike.
                if name.startswith("/memfd:") or name.startswith("[stack"):
                    name = "[anon]"
            elif line.startswith("Rss:"):
                out[name] += int(line.split()[1])
    return out


def main():
    args = sys.argv[1:]
    top = 25
    if "--top" in args:
        i = args.index("--top")
        top = int(args[i + 1])
        del args[i:i + 2]
    programs = [(a.split("=", 1)[0], int(a.split("=", 1)[1])) for a in args]
    maps = {label: resident_by_mapping(pid) for label, pid in programs}
    names = collections.Counter()
    for m in maps.values():
        names.update(m)
    print("   resident MiB by mapping: " + "  ".join("%8s" % label for label, _ in programs))
    print("   %-52s" % "total" + "".join(
        "  %8.1f" % (sum(maps[label].values()) / 1024) for label, _ in programs))
    for name, _ in names.most_common(top):
        shown = name if len(name) <= 52 else "..." + name[-49:]
        print("   %-52s" % shown + "".join(
            "  %8.1f" % (maps[label][name] / 1024) for label, _ in programs))


if __name__ == "__main__":
    main()
