#!/usr/bin/python3
"""Makes the chime that sounds when the time-up reminder rises, and checks it.

Run with:  /usr/bin/python3 resources/make_chime.py
Writes chime.wav next to this script (standard library only).  Output is deterministic.

The chime is a soft "ding-dong": E5 and then C5, each a bell-like tone (the note with a little of
its second and third harmonics) that strikes in a few milliseconds and dies away.  0.6 s in all,
mono, 16-bit PCM at 22050 Hz, peaking well below full scale, and silent at both ends so that
starting or stopping it never clicks.
"""

import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050
LENGTH = 0.6          # seconds
PEAK = 0.35           # of full scale: a chime, not an alarm
ATTACK = 0.006        # seconds to reach a note's full strength
FADE_OUT = 0.05       # the last seconds fade to silence whatever is left

# (start in seconds, frequency in Hz, strength, decay time constant in seconds)
NOTES = [
    (0.00, 659.25, 1.0, 0.16),   # E5
    (0.20, 523.25, 1.0, 0.20),   # C5
]
# Harmonic number and its strength relative to the note: a touch of brightness.
HARMONICS = [(1, 1.0), (2, 0.25), (3, 0.08)]


def note_sample(t, freq, decay):
    if t < 0:
        return 0.0
    envelope = min(1.0, t / ATTACK) * math.exp(-t / decay)
    # Higher harmonics die faster, as in a struck bell.
    return sum(level * math.exp(-t * (n - 1) / decay) * math.sin(2 * math.pi * freq * n * t)
               for n, level in HARMONICS) * envelope


def make_samples():
    count = int(RATE * LENGTH)
    raw = []
    for i in range(count):
        t = i / RATE
        value = sum(strength * note_sample(t - start, freq, decay)
                    for start, freq, strength, decay in NOTES)
        left = LENGTH - t
        if left < FADE_OUT:
            value *= left / FADE_OUT
        raw.append(value)
    scale = PEAK / max(abs(v) for v in raw)
    return [int(round(v * scale * 32767)) for v in raw]


def check(samples):
    assert len(samples) == int(RATE * LENGTH)
    peak = max(abs(s) for s in samples)
    assert 0.3 * 32767 < peak <= 0.36 * 32767, peak
    assert samples[0] == 0 and abs(samples[-1]) < 50, (samples[0], samples[-1])
    # Both notes are heard: each 100 ms after its start is loud.
    for start, _, _, _ in NOTES:
        i = int((start + 0.01) * RATE)
        window = samples[i:i + RATE // 50]
        assert max(abs(s) for s in window) > 0.2 * 32767, start


def main():
    samples = make_samples()
    check(samples)
    path = os.path.join(HERE, "chime.wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))
    with wave.open(path, "rb") as back:
        assert (back.getnchannels(), back.getsampwidth(), back.getframerate()) == (1, 2, RATE)
        frames = back.readframes(back.getnframes())
        check(list(struct.unpack("<%dh" % (len(frames) // 2), frames)))
    print("chime.wav  %d samples at %d Hz, %.2f s" % (len(samples), RATE, len(samples) / RATE))
    print("all checks passed")


if __name__ == "__main__":
    main()
