#!/usr/bin/env python3
"""scripts/catalogue_server.py: a client that hangs up in the middle of an
answer leaves no traceback, and the server goes on answering."""
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "song1.ogg"), "wb") as f:
        f.write(os.urandom(8 << 20))
    with open(os.path.join(folder, "info.ini"), "w") as f:
        f.write("[global]\n")
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    server = subprocess.Popen([sys.executable, os.path.join(root, "scripts", "catalogue_server.py"), str(port), folder],
                              stderr=subprocess.PIPE, text=True)
    try:
        for _ in range(100):  # 10 s at most
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.5).close()
                break
            except OSError:
                time.sleep(0.1)
        for _ in range(3):
            c = socket.create_connection(("127.0.0.1", port), timeout=5)
            c.sendall(b"GET /song1.ogg HTTP/1.1\r\nHost: x\r\n\r\n")
            c.recv(1024)
            # Closed with a reset, mid-answer.
            c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            c.close()
        time.sleep(0.5)
        body = urllib.request.urlopen(f"http://127.0.0.1:{port}/info.ini", timeout=5).read()
        assert body == b"[global]\n", body
    finally:
        server.terminate()
        _, err = server.communicate(timeout=10)
    if "Traceback" in err or "Error" in err:
        print("the server printed:\n" + err)
        sys.exit(1)
print("ok")
