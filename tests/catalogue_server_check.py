#!/usr/bin/env python3
"""scripts/catalogue_server.py: a client that hangs up in the middle of an
answer leaves no traceback, and the server goes on answering."""
import os
import select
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
    # Port 0: the server takes a free port itself and says which, once it
    # listens, so no other process can take the port in between.
    server = subprocess.Popen([sys.executable, os.path.join(root, "scripts", "catalogue_server.py"), "0", folder],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        said = ""
        if select.select([server.stdout], [], [], 30)[0]:  # a generous cap for a loaded machine
            said = server.stdout.readline()
        assert said.strip().isdigit(), "the server named no port: %r" % said
        port = int(said)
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
        if sys.exc_info()[0]:
            print("the server printed:\n" + err)
    if "Traceback" in err or "Error" in err:
        print("the server printed:\n" + err)
        sys.exit(1)
print("ok")
