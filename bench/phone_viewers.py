#!/usr/bin/env python3
"""Many phones watching the view link at once: the viewers of bench/phone_load.sh.

Opens VIEWERS event streams (GET /v/TOKEN/events) to the program over loopback, all at once, as a
room of phones opening the link would. A viewer whose connection is closed before the answer's
head arrives (the server holds at most 64 connections that have not yet become streams) tries
again a second later, as a page's EventSource would; so does one whose stream ends. Each viewer
notes when it received every event (the time the event's last byte was read).

When every viewer has its stream (or after --connect-time seconds, with those that have one), it
writes "ready" to READY_FILE and listens for SECONDS more; then it closes the streams and prints
what the viewers saw, one "measure<TAB>value" line each, on standard output:
  - how many viewers received an event in each second of the measurement (seconds laid on the
    program's own ticks: each is centred on the moment the first viewer heard a tick, so a tick
    a few milliseconds late does not fall out of its second);
  - the longest gap between two events any viewer saw (and the time from its last event to the
    end), and how many viewers saw a gap over 1.5 s;
  - for each tick, how long after the first viewer the last one received it (the fan-out);
  - refusals while connecting, streams that ended, and the client's own CPU time.

    python3 bench/phone_viewers.py PORT TOKEN READY_FILE [--viewers 200] [--seconds 60]
"""

import argparse
import asyncio
import json
import statistics
import time

RETRY_SECONDS = 1.0
LONG_GAP = 1.5


class Viewer:
    def __init__(self):
        self.events = []  # (monotonic seconds, the digits' text)
        self.comments = 0
        self.refused = 0
        self.ended = 0
        self.streaming = False


async def watch(viewer, port, token, connected, stop):
    request = (f"GET /v/{token}/events HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
               "Accept: text/event-stream\r\n\r\n").encode()
    while not stop.is_set():
        writer = None
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port)
            writer.write(request)
            await writer.drain()
            head = await reader.readuntil(b"\r\n\r\n")
            if not head.startswith(b"HTTP/1.1 200"):
                raise ConnectionRefusedError(head.split(b"\r\n", 1)[0].decode(errors="replace"))
            if not viewer.streaming:
                viewer.streaming = True
                connected()
            pending = b""
            while True:
                chunk = await reader.read(65536)
                if not chunk:
                    break
                now = time.monotonic()
                pending += chunk
                while b"\n\n" in pending:
                    block, pending = pending.split(b"\n\n", 1)
                    if block.startswith(b"data: "):
                        text = json.loads(block[6:]).get("text", "")
                        viewer.events.append((now, text))
                    elif block.startswith(b":"):
                        viewer.comments += 1
            viewer.ended += 1
        except (OSError, asyncio.IncompleteReadError, asyncio.LimitOverrunError):
            if viewer.streaming:
                viewer.ended += 1
            else:
                viewer.refused += 1
        finally:
            if writer is not None:
                writer.close()
        try:
            await asyncio.wait_for(stop.wait(), RETRY_SECONDS)
        except asyncio.TimeoutError:
            pass


def report(viewers, start, end, connect_seconds, cpu_seconds):
    rows = []

    def row(measure, value):
        rows.append(f"{measure}\t{value}")

    count = len(viewers)
    streaming = sum(v.streaming for v in viewers)
    row("viewers with a stream", f"{streaming}/{count}")
    row("time until all were streaming (s)", f"{connect_seconds:.2f}")
    row("refusals while connecting (each retried 1 s later)", sum(v.refused for v in viewers))
    row("viewers refused at least once", sum(v.refused > 0 for v in viewers))
    row("streams that ended during the run", sum(v.ended for v in viewers))
    # The seconds of the measurement, each centred on a tick as the first viewer heard it.
    heard = [t for v in viewers for t, _ in v.events if t >= start]
    seconds = 0
    every_second = 0
    full_seconds = 0
    if heard:
        first = min(heard)
        seconds = int(end - (first + 0.5)) + 1 if end >= first + 0.5 else 0
        per_second = [set() for _ in range(seconds)]
        for index, v in enumerate(viewers):
            for t, _ in v.events:
                k = int((t - (first - 0.5)) // 1)
                if 0 <= k < seconds:
                    per_second[k].add(index)
        every_second = sum(
            all(index in got for got in per_second) for index in range(count)) if seconds else 0
        full_seconds = sum(len(got) == count for got in per_second)
    row("seconds measured", seconds)
    row("viewers with an event in every second", f"{every_second}/{count}")
    row("seconds in which every viewer had an event", f"{full_seconds}/{seconds}")
    # Gaps: between events the later of which came during the measurement, and from the last
    # event to the end (a stream that went quiet).
    longest = []
    for v in viewers:
        times = [t for t, _ in v.events]
        gaps = [b - a for a, b in zip(times, times[1:]) if b >= start]
        gaps.append(end - times[-1] if times else end - start)
        longest.append(max(gaps))
    row("longest gap any viewer saw (ms)", f"{max(longest) * 1000:.0f}")
    row("median of each viewer's longest gap (ms)", f"{statistics.median(longest) * 1000:.0f}")
    row(f"viewers with a gap over {LONG_GAP} s", sum(g > LONG_GAP for g in longest))
    # The fan-out: per tick (the digits' text), first to last viewer to receive it.
    received = {}
    for v in viewers:
        for t, text in v.events:
            if t >= start:
                received.setdefault(text, []).append(t)
    spreads = [max(ts) - min(ts) for ts in received.values() if len(ts) == count]
    if spreads:
        row("ticks every viewer received", len(spreads))
        row("fan-out, first to last viewer, median (ms)",
            f"{statistics.median(spreads) * 1000:.1f}")
        row("fan-out, first to last viewer, worst (ms)", f"{max(spreads) * 1000:.1f}")
    row("events received in all", sum(len(v.events) for v in viewers))
    row("keep-alive comments received", sum(v.comments for v in viewers))
    row("client's own CPU time (ms)", f"{cpu_seconds * 1000:.0f}")
    print("\n".join(rows), flush=True)


async def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("port", type=int)
    parser.add_argument("token")
    parser.add_argument("ready_file")
    parser.add_argument("--viewers", type=int, default=200)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--connect-time", type=float, default=60)
    args = parser.parse_args()

    viewers = [Viewer() for _ in range(args.viewers)]
    stop = asyncio.Event()
    all_streaming = asyncio.Event()
    streaming = 0

    def connected():
        nonlocal streaming
        streaming += 1
        if streaming == len(viewers):
            all_streaming.set()

    cpu_before = time.process_time()
    began = time.monotonic()
    tasks = [asyncio.create_task(watch(v, args.port, args.token, connected, stop)) for v in viewers]
    try:
        await asyncio.wait_for(all_streaming.wait(), args.connect_time)
    except asyncio.TimeoutError:
        pass
    start = time.monotonic()
    with open(args.ready_file, "w", encoding="utf-8") as ready:
        ready.write("ready\n")
    await asyncio.sleep(max(0.0, start + args.seconds - time.monotonic()))
    end = time.monotonic()
    stop.set()
    for task in tasks:
        task.cancel()
    await asyncio.gather(*tasks, return_exceptions=True)
    report(viewers, start, end, start - began, time.process_time() - cpu_before)


if __name__ == "__main__":
    asyncio.run(main())
