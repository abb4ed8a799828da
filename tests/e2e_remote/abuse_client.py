#!/usr/bin/env python3
"""What a hostile or broken client does to the phone links' server, for tests/e2e_remote/abuse.sh.
Standard library only. Each command prints one JSON object with what it saw.

  abuse_client.py slowloris PORT COUNT INTERVAL
      COUNT connections to 127.0.0.1 that each send a request head a byte at a time, one every
      INTERVAL seconds (their first bytes spread over the first INTERVAL), and never finish it.
      Prints, for each, the seconds from its first byte to the server's close (null: not closed
      within 20 s), and the time (epoch seconds) of the first close.
  abuse_client.py idle PORT COUNT TOKEN
      COUNT connections to 127.0.0.1 opened at once, sending nothing; after a second counts those
      the server has closed, then tries a correct request from [::1] while the rest are held.
  abuse_client.py flood PORT COUNT TOKEN
      COUNT requests with wrong tokens from 127.0.0.1 on one kept-alive connection, sent in
      batches of 100 without waiting for each answer; meanwhile, once a thousand are answered,
      one correct request (TOKEN) from [::1]. Prints the answers' statuses counted, the seconds
      taken, and the correct request's status and milliseconds.
  abuse_client.py malformed PORT TOKEN
      One connection to [::1] for each malformed request; prints what came back for each: the
      status of the first answer, "closed" when the connection closed unanswered, "open" when it
      was neither answered nor closed within 5 s.
  abuse_client.py endless PORT KIND MEGABYTES
      A chunked request whose chunk line (KIND "chunk-line") or trailer (KIND "trailer") never
      ends: sends up to MEGABYTES MB of it to 127.0.0.1 and prints how much went out before the
      server closed the connection (null: it took everything).
"""

import json
import random
import select
import socket
import sys
import threading
import time


def connect(host, port):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    s = socket.socket(family, socket.SOCK_STREAM)
    s.settimeout(5)
    s.connect((host, port))
    return s


def closed_by_peer(s):
    """True when the peer has closed (or reset) the connection; never blocks."""
    try:
        readable, _, _ = select.select([s], [], [], 0)
        if not readable:
            return False
        return s.recv(4096, socket.MSG_PEEK) == b""
    except OSError:
        return True


def read_answer(s, timeout):
    """The status of the first answer on `s` ("closed" or "open" when none came)."""
    s.settimeout(timeout)
    data = b""
    try:
        while b"\r\n" not in data:
            chunk = s.recv(4096)
            if not chunk:
                return "closed" if not data else "partial:" + data[:40].decode("latin-1")
            data += chunk
    except socket.timeout:
        return "open"
    except OSError:
        return "closed"
    line = data.split(b"\r\n", 1)[0].decode("latin-1")
    parts = line.split(" ")
    return parts[1] if len(parts) > 1 and line.startswith("HTTP/") else "bad:" + line[:40]


def correct_request(host, port, token):
    """Status of GET /api/state with the token ("closed" when unanswered), and milliseconds taken."""
    start = time.monotonic()
    try:
        s = connect(host, port)
        s.sendall(
            b"GET /api/state HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer "
            + token.encode()
            + b"\r\nConnection: close\r\n\r\n"
        )
        status = read_answer(s, 5)
        s.close()
    except OSError:
        status = "closed"
    return status, round((time.monotonic() - start) * 1000, 1)


def slowloris(port, count, interval):
    head = b"GET /api/state HTTP/1.1\r\nHost: localhost\r\nX-Slow: " + b"a" * 1000
    sockets = [connect("127.0.0.1", port) for _ in range(count)]
    start = time.monotonic()
    next_send = [start + interval * i / count for i in range(count)]
    sent = [0] * count
    first_byte = [None] * count
    closed_after = [None] * count
    first_close = None
    while time.monotonic() < start + interval + 20:
        now = time.monotonic()
        open_ones = [i for i in range(count) if closed_after[i] is None]
        if not open_ones:
            break
        for i in open_ones:
            if sent[i] > 0 and closed_by_peer(sockets[i]):
                closed_after[i] = round(now - first_byte[i], 3)
                if first_close is None:
                    first_close = time.time()
                continue
            if now >= next_send[i]:
                try:
                    sockets[i].send(head[sent[i] : sent[i] + 1])
                except OSError:
                    continue  # seen as closed on the next round
                if sent[i] == 0:
                    first_byte[i] = now
                sent[i] += 1
                next_send[i] += interval
        time.sleep(0.05)
    for s in sockets:
        s.close()
    return {"closed_after": closed_after, "first_close": first_close}


def idle(port, count, token):
    sockets = []
    refused = 0
    for _ in range(count):
        try:
            sockets.append(connect("127.0.0.1", port))
        except OSError:
            refused += 1
    time.sleep(1)
    closed = sum(1 for s in sockets if closed_by_peer(s))
    other_status, _ = correct_request("::1", port, token)
    for s in sockets:
        s.close()
    return {"opened": len(sockets), "refused": refused, "closed": closed,
            "held": len(sockets) - closed, "other_address": other_status}


def flood(port, count, token):
    s = connect("127.0.0.1", port)
    s.settimeout(10)
    statuses = {}
    answered = [0]
    correct = {}

    def ask_correctly():
        while answered[0] < 1000:
            time.sleep(0.005)
        correct["status"], correct["ms"] = correct_request("::1", port, token)
        correct["during"] = answered[0] < count

    helper = threading.Thread(target=ask_correctly)
    helper.start()
    start = time.monotonic()
    buffer = b""
    batch = 100
    for first in range(0, count, batch):
        requests = b"".join(
            b"GET /api/state HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer wrong-token-%06d\r\n\r\n"
            % n
            for n in range(first, min(first + batch, count))
        )
        s.sendall(requests)
        for _ in range(min(batch, count - first)):
            # One answer: status line, head, and a body of Content-Length bytes.
            while b"\r\n\r\n" not in buffer:
                chunk = s.recv(65536)
                if not chunk:
                    raise SystemExit(json.dumps({"error": "closed after %d answers" % answered[0]}))
                buffer += chunk
            head, buffer = buffer.split(b"\r\n\r\n", 1)
            lines = head.decode("latin-1").split("\r\n")
            status = lines[0].split(" ")[1]
            length = 0
            for line in lines[1:]:
                name, _, value = line.partition(":")
                if name.strip().lower() == "content-length":
                    length = int(value.strip())
            while len(buffer) < length:
                buffer += s.recv(65536)
            buffer = buffer[length:]
            statuses[status] = statuses.get(status, 0) + 1
            answered[0] += 1
    seconds = round(time.monotonic() - start, 3)
    helper.join()
    s.close()
    return {"statuses": statuses, "seconds": seconds, "correct": correct}


def malformed_cases(token):
    auth = b"Authorization: Bearer " + token.encode() + b"\r\n"
    chunked = b"POST /api/state HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n"
    garbage = random.Random(7).randbytes(2000)
    return [
        ("garbage bytes", garbage + b"\r\n\r\n"),
        ("garbage after a good start line", b"GET /api/state HTTP/1.1\r\n" + garbage + b"\r\n\r\n"),
        ("NUL bytes in the request line", b"GET /api/\x00state HTTP/1.1\r\nHost: localhost\r\n\r\n"),
        ("a control byte in a method", b"G\x01T /api/state HTTP/1.1\r\nHost: localhost\r\n\r\n"),
        ("an unknown method", b"BREW /api/state HTTP/1.1\r\nHost: localhost\r\n" + auth + b"\r\n"),
        ("a bad version", b"GET /api/state HTTP/1.x\r\nHost: localhost\r\n\r\n"),
        ("no version", b"GET /api/state\r\nHost: localhost\r\n\r\n"),
        ("a version with two digits", b"GET /api/state HTTP/11.1\r\nHost: localhost\r\n\r\n"),
        ("a header line of 9 KB",
         b"GET /api/state HTTP/1.1\r\nHost: localhost\r\nX-Big: " + b"b" * 9216 + b"\r\n\r\n"),
        ("a header without a colon", b"GET /api/state HTTP/1.1\r\nHost localhost\r\n\r\n"),
        ("a body longer than its Content-Length",
         b"GET /api/state HTTP/1.1\r\nHost: localhost\r\n" + auth
         + b"Content-Length: 5\r\n\r\nlength=10\x00\x01\x02 more than was said\r\n\r\n"),
        ("two different Content-Lengths",
         b"POST /api/state HTTP/1.1\r\nHost: localhost\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"),
        ("a negative Content-Length",
         b"POST /api/state HTTP/1.1\r\nHost: localhost\r\nContent-Length: -1\r\n\r\n"),
        ("a Content-Length of 2^64",
         b"POST /api/state HTTP/1.1\r\nHost: localhost\r\nContent-Length: 18446744073709551616\r\n\r\n"),
        ("a chunk of 1280 bytes", chunked + b"500\r\n" + b"c" * 1280 + b"\r\n0\r\n\r\n"),
        ("1100 chunks of one byte", chunked + b"1\r\nc\r\n" * 1100 + b"0\r\n\r\n"),
        ("a chunk size of 2^64 - 1", chunked + b"ffffffffffffffff\r\nc\r\n0\r\n\r\n"),
        ("a chunk size over 2^64", chunked + b"10000000000000000\r\nc\r\n0\r\n\r\n"),
        ("a chunk size that is no number", chunked + b"zz\r\nc\r\n0\r\n\r\n"),
        ("a chunk longer than its size", chunked + b"2\r\ncccc\r\n0\r\n\r\n"),
    ]


def malformed(port, token):
    results = {}
    for name, data in malformed_cases(token):
        try:
            s = connect("::1", port)
        except OSError as error:
            results[name] = "cannot connect: %s" % error
            continue
        try:
            s.sendall(data)
        except OSError:
            pass  # closed while sending: what came back says more
        results[name] = read_answer(s, 5)
        s.close()
    return results


def endless(port, kind, megabytes):
    head = (b"POST /api/state HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n"
            + (b"1;ext=" if kind == "chunk-line" else b"0\r\nX-Trailer: "))
    filler = b"e" * 65536
    s = connect("127.0.0.1", port)
    s.settimeout(10)
    sent = 0
    try:
        s.sendall(head)
        while sent < megabytes * 1024 * 1024:
            s.sendall(filler)
            sent += len(filler)
        # Everything went out: did the server keep it all, or close after reading some?
        s.shutdown(socket.SHUT_WR)
        return {"sent": sent, "closed_after": None, "answer": read_answer(s, 10)}
    except OSError:
        return {"sent": sent, "closed_after": sent}
    finally:
        s.close()


def main():
    command, port = sys.argv[1], int(sys.argv[2])
    args = sys.argv[3:]
    if command == "slowloris":
        result = slowloris(port, int(args[0]), float(args[1]))
    elif command == "idle":
        result = idle(port, int(args[0]), args[1])
    elif command == "flood":
        result = flood(port, int(args[0]), args[1])
    elif command == "malformed":
        result = malformed(port, args[0])
    elif command == "endless":
        result = endless(port, args[0], int(args[1]))
    else:
        raise SystemExit("unknown command " + command)
    print(json.dumps(result))


if __name__ == "__main__":
    main()
