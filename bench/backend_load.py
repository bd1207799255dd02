#!/usr/bin/env python3
"""Opens many TLS connections to a running kolibri-backend at once, each sending one "game_info" request,
and reports how many were answered, refused or reset, the median and worst answer time, and the backend's
peak resident memory (VmHWM) when its process id is given. With --slow N, first N clients each hold a
request open (every few seconds they finish it and start the next, 19 bytes), and the connections are then
opened one every half second for --seconds instead of all at once.

  kolibri-backend --data D --port-file P &
  bench/backend_load.py --port "$(cat P)" --ca D/dev-backend-cert.pem --secrets D/deployment.json \
      --connections 1000 --pid $!
"""
import argparse
import asyncio
import json
import ssl
import statistics
import time


async def one(port, context, head, started, results):
    begin = time.monotonic()
    try:
        reader, writer = await asyncio.open_connection("127.0.0.1", port, ssl=context)
        await started.wait()
        writer.write(head)
        await writer.drain()
        status_line = await reader.readline()
        status = int(status_line.split()[1]) if status_line else 0
        results.append(("answered" if status == 200 else f"status {status}", time.monotonic() - begin))
        writer.close()
    except ConnectionResetError:
        results.append(("reset", time.monotonic() - begin))
    except Exception as error:  # noqa: BLE001 - every other failure is counted by its kind
        results.append((type(error).__name__, time.monotonic() - begin))


async def slow_client(port, context, interval, stop):
    try:
        reader, writer = await asyncio.open_connection("127.0.0.1", port, ssl=context)
        writer.write(b"GET /drip HTTP/1.1\r\n")
        while not stop.is_set():
            await asyncio.sleep(interval)
            writer.write(b"\r\nGET /drip HTTP/1.1\r\n")
            await writer.drain()
    except Exception:  # noqa: BLE001 - a slow client the server closed just stops
        pass


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--ca", required=True)
    parser.add_argument("--secrets", required=True)
    parser.add_argument("--connections", type=int, default=1000)
    parser.add_argument("--pid", type=int)
    parser.add_argument("--slow", type=int, default=0)
    parser.add_argument("--drip-seconds", type=float, default=8)
    parser.add_argument("--seconds", type=float, default=20)
    args = parser.parse_args()
    with open(args.secrets) as file:
        secret = json.load(file)["SECRET"]
    head = (f"GET /api/game_info.php HTTP/1.1\r\nHost: 127.0.0.1\r\napp: Kolibri\r\nversion: 7\r\n"
            f"secret: {secret}\r\ndevice: load\r\nadid: \r\nplatform: 0\r\nConnection: close\r\n\r\n").encode()
    context = ssl.create_default_context(cafile=args.ca)
    started = asyncio.Event()
    started.set()
    results = []
    stop = asyncio.Event()
    slow = [asyncio.create_task(slow_client(args.port, context, args.drip_seconds, stop)) for _ in range(args.slow)]
    begin = time.monotonic()
    if args.slow:
        await asyncio.sleep(1)
        tasks = []
        while time.monotonic() - begin < args.seconds:
            tasks.append(asyncio.create_task(one(args.port, context, head, started, results)))
            await asyncio.sleep(0.5)
        await asyncio.gather(*tasks)
        args.connections = len(tasks)
    else:
        await asyncio.gather(*(one(args.port, context, head, started, results) for _ in range(args.connections)))
    stop.set()
    for task in slow:
        task.cancel()
    total = time.monotonic() - begin
    kinds = {}
    for kind, _ in results:
        kinds[kind] = kinds.get(kind, 0) + 1
    answered = sorted(seconds for kind, seconds in results if kind == "answered")
    print(f"connections {args.connections} in {total:.2f} s: {kinds}")
    if answered:
        print(f"answer time median {statistics.median(answered):.3f} s, worst {answered[-1]:.3f} s")
    if args.pid:
        print(f"backend peak resident memory {peak_memory_kib(args.pid) / 1024:.1f} MiB")


asyncio.run(main())
