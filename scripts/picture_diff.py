#!/usr/bin/env python3
"""Share of pixels of two pictures of the same size that differ by more than a threshold
(default 8 levels) in any channel: picture_diff.py before.png after.png [threshold].
Reads through ImageMagick's convert; prints "N.NN % of pixels differ by more than T"."""
import subprocess
import sys


def rgb(path):
    size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    data = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout
    return (int(size[0]), int(size[1])), data


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: picture_diff.py before.png after.png [threshold]")
    threshold = int(sys.argv[3]) if len(sys.argv) == 4 else 8
    (sa, a), (sb, b) = rgb(sys.argv[1]), rgb(sys.argv[2])
    if sa != sb:
        sys.exit(f"picture_diff: sizes differ: {sa} and {sb}")
    differ = 0
    for i in range(0, len(a), 3):
        if (abs(a[i] - b[i]) > threshold or abs(a[i + 1] - b[i + 1]) > threshold
                or abs(a[i + 2] - b[i + 2]) > threshold):
            differ += 1
    print(f"{100 * differ / (sa[0] * sa[1]):.2f} % of pixels differ by more than {threshold}")


if __name__ == "__main__":
    main()
