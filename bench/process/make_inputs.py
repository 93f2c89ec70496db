#!/usr/bin/env python3
"""Writes the inputs of the whole-process benchmark into a folder: disc-N.bmp, an N x N
24-bit BMP of a white disc (radius 0.35 N) on black, for each N given, and iroha.txt, the
iroha poem in code page 932 with CR LF line breaks."""
import struct
import sys
from pathlib import Path

IROHA = ("いろはにほへと　ちりぬるを\r\nわかよたれそ　つねならむ\r\n"
         "うゐのおくやま　けふこえて\r\nあさきゆめみし　ゑひもせす\r\n")


def write_disc(path: Path, n: int) -> None:
    stride = (3 * n + 3) // 4 * 4
    pad = b"\0" * (stride - 3 * n)
    radius = 0.35 * n
    with path.open("wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 54 + stride * n, 0, 0, 54))
        out.write(struct.pack("<IiiHHIIiiII", 40, n, n, 1, 24, 0, stride * n, 2835, 2835, 0, 0))
        for y in range(n - 1, -1, -1):  # bottom-up rows
            dy = y + 0.5 - n / 2
            half = (radius * radius - dy * dy) ** 0.5 if abs(dy) < radius else -1.0
            white = [x for x in range(n) if abs(x + 0.5 - n / 2) < half] if half > 0 else []
            left = white[0] if white else n
            width = len(white)
            out.write(b"\0" * (3 * left) + b"\xff" * (3 * width) +
                      b"\0" * (3 * (n - left - width)) + pad)


def main() -> None:
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "iroha.txt").write_bytes(IROHA.encode("cp932"))
    for n in map(int, sys.argv[2:]):
        target = folder / f"disc-{n}.bmp"
        if not target.exists():
            write_disc(target, n)


if __name__ == "__main__":
    main()
