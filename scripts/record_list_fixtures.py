#!/usr/bin/env python3
"""Records task-list and totals replies of the real daemons into tests/fixtures/.

Starts transmission-daemon, qbittorrent-nox and aria2c on 127.0.0.1 with a temp HOME and
authentication on, adds a few torrents (some seeding, some downloading with no peers), captures
the raw reply bodies and stops each daemon by its PID.
"""
import base64, hashlib, json, os, shutil, signal, socket, subprocess, sys, tempfile, time
import urllib.request, urllib.error, urllib.parse, http.cookiejar

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures")
USER, PASSWORD, SECRET = "morvik", "fixture-pass", "fixture-secret"
for k in list(os.environ):
    if k.lower().endswith("_proxy") or k.startswith("QBT_"):
        del os.environ[k]
NO_PROXY = urllib.request.build_opener(urllib.request.ProxyHandler({}))


def free_port():
    s = socket.socket(); s.bind(("127.0.0.1", 0)); p = s.getsockname()[1]; s.close(); return p


def save(name, body):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(body)
    print("recorded", name, len(body), "bytes")


def start(cmd, env, log):
    return subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL, stdout=open(log, "wb"),
                            stderr=subprocess.STDOUT)


def stop(proc):
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(8)
    except subprocess.TimeoutExpired:
        proc.kill(); proc.wait()


def wait_for(fn, proc, deadline=20):
    end = time.time() + deadline
    while time.time() < end:
        if proc.poll() is not None:
            raise RuntimeError("daemon died")
        try:
            return fn()
        except Exception:
            time.sleep(0.05)
    raise RuntimeError("daemon not ready")


def make_data(root):
    """Seed data in dl/, torrents for it and for data that is absent."""
    dl, absent, tor = (os.path.join(root, d) for d in ("dl", "absent", "torrents"))
    for d in (dl, absent, tor):
        os.makedirs(d)
    def blob(path, size, seed):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(hashlib.sha256(seed.encode()).digest() * (size // 32))
    blob(os.path.join(dl, "Seed.Alpha.2023.mkv"), 256 * 1024, "a")
    blob(os.path.join(dl, "seed beta", "part1.bin"), 96 * 1024, "b1")
    blob(os.path.join(dl, "seed beta", "part2.bin"), 32 * 1024, "b2")
    open(os.path.join(dl, "seed beta", "empty.txt"), "wb").close()
    blob(os.path.join(absent, "Missing.Gamma.iso"), 512 * 1024, "c")
    blob(os.path.join(absent, "missing delta", "d.bin"), 128 * 1024, "d")
    specs = [("Seed.Alpha.2023.mkv", dl, ["http://127.0.0.1:9/announce"]),
             ("seed beta", dl, ["udp://127.0.0.1:6969/announce", "https://127.0.0.1/announce"]),
             ("Missing.Gamma.iso", absent, ["http://127.0.0.1:9/announce"]),
             ("missing delta", absent, ["http://127.0.0.1:9/announce", "udp://127.0.0.1:6969/announce"])]
    files = []
    for name, where, trackers in specs:
        out = os.path.join(tor, name.replace(" ", "_") + ".torrent")
        cmd = ["transmission-create", "-p", "-o", out, "-c", "fixture " + name]
        for t in trackers:
            cmd += ["-t", t]
        subprocess.run(cmd + [os.path.join(where, name)], check=True, stdout=subprocess.DEVNULL)
        files.append(out)
    return dl, files


def transmission(root, dl, torrents):
    cfg = os.path.join(root, "tr"); os.makedirs(cfg)
    port = free_port()
    json.dump({"rpc-bind-address": "127.0.0.1", "rpc-port": port,
               "rpc-authentication-required": True, "rpc-username": USER, "rpc-password": PASSWORD,
               "rpc-whitelist": "127.0.0.1,::1", "bind-address-ipv4": "127.0.0.1",
               "bind-address-ipv6": "::1", "peer-port": free_port(),
               "port-forwarding-enabled": False, "dht-enabled": False, "lpd-enabled": False,
               "pex-enabled": False, "utp-enabled": False, "blocklist-enabled": False,
               "download-dir": dl}, open(os.path.join(cfg, "settings.json"), "w"))
    proc = start(["transmission-daemon", "-f", "-g", cfg], os.environ, os.path.join(root, "tr.log"))
    url = "http://127.0.0.1:%d/transmission/rpc" % port
    auth = "Basic " + base64.b64encode(("%s:%s" % (USER, PASSWORD)).encode()).decode()
    session = [""]
    def rpc(method, args=None):
        body = json.dumps({"method": method, "arguments": args or {}}).encode()
        for _ in range(2):
            req = urllib.request.Request(url, body, {"Authorization": auth,
                                                     "X-Transmission-Session-Id": session[0]})
            try:
                return NO_PROXY.open(req, timeout=5).read()
            except urllib.error.HTTPError as e:
                if e.code != 409:
                    raise
                session[0] = e.headers["X-Transmission-Session-Id"]
        raise RuntimeError("no session")
    try:
        wait_for(lambda: rpc("session-get"), proc)
        for t in torrents:
            rpc("torrent-add", {"metainfo": base64.b64encode(open(t, "rb").read()).decode()})
        rpc("torrent-set", {"ids": [1], "labels": ["movie", "hd"]})
        rpc("torrent-set", {"ids": [2], "labels": ["hd", "pack"]})
        time.sleep(3)
        fields = ["hashString", "id", "bandwidthPriority", "name", "status", "downloadDir",
                  "labels", "group", "addedDate", "dateCreated", "eta", "doneDate", "magnetLink",
                  "uploadRatio", "rateUpload", "rateDownload", "totalSize", "leftUntilDone",
                  "sizeWhenDone", "downloadedEver", "uploadedEver", "percentDone",
                  "recheckProgress", "comment", "errorString", "trackerStats"]
        save("transmission-3.00-session-get.json", rpc("session-get"))
        save("transmission-3.00-session-stats.json", rpc("session-stats"))
        save("transmission-3.00-torrent-get-full.json", rpc("torrent-get", {"fields": fields}))
        rpc("torrent-get", {"fields": fields, "ids": "recently-active"})
        rpc("torrent-stop", {"ids": [3]})
        rpc("torrent-remove", {"ids": [4]})
        time.sleep(1.5)
        save("transmission-3.00-torrent-get-recently-active.json",
             rpc("torrent-get", {"fields": fields, "ids": "recently-active"}))
        save("transmission-3.00-torrent-get-files.json",
             rpc("torrent-get", {"fields": ["id", "files", "fileStats"], "ids": [2]}))
    finally:
        stop(proc)


def qbittorrent(root, dl, torrents):
    profile = os.path.join(root, "qb"); conf_dir = os.path.join(profile, "qBittorrent", "config")
    os.makedirs(conf_dir)
    port = free_port()
    salt = os.urandom(16)
    digest = hashlib.pbkdf2_hmac("sha512", PASSWORD.encode(), salt, 100000, 64)
    pw = "@ByteArray(%s:%s)" % (base64.b64encode(salt).decode(), base64.b64encode(digest).decode())
    open(os.path.join(conf_dir, "qBittorrent.conf"), "w").write(f"""[LegalNotice]
Accepted=true

[BitTorrent]
Session\\DHTEnabled=false
Session\\LSDEnabled=false
Session\\PeXEnabled=false
Session\\AnonymousModeEnabled=true
Session\\Interface=lo
Session\\InterfaceAddress=127.0.0.1
Session\\Port={free_port()}
Session\\DefaultSavePath={dl}
Session\\AddTrackersEnabled=false

[Network]
PortForwardingEnabled=false

[Preferences]
WebUI\\Address=127.0.0.1
WebUI\\Port={port}
WebUI\\Username={USER}
WebUI\\Password_PBKDF2="{pw}"
WebUI\\UseUPnP=false
WebUI\\MaxAuthenticationFailCount=0
Connection\\ResolvePeerCountries=false
DynDNS\\Enabled=false
""")
    proc = start(["qbittorrent-nox", "--profile=" + profile], os.environ, os.path.join(root, "qb.log"))
    base = "http://127.0.0.1:%d" % port
    jar = http.cookiejar.CookieJar()
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}),
                                         urllib.request.HTTPCookieProcessor(jar))
    def post(path, fields=None, files=None):
        if files is None:
            data = urllib.parse.urlencode(fields or {}).encode()
            req = urllib.request.Request(base + path, data)
        else:
            boundary = "morvikfixture"
            parts = []
            for k, v in (fields or {}).items():
                parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="{k}"\r\n\r\n{v}\r\n'.encode())
            for path_ in files:
                parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="torrents"; filename="{os.path.basename(path_)}"\r\nContent-Type: application/x-bittorrent\r\n\r\n'.encode() + open(path_, "rb").read() + b"\r\n")
            data = b"".join(parts) + f"--{boundary}--\r\n".encode()
            req = urllib.request.Request(base + path, data, {"Content-Type": "multipart/form-data; boundary=" + boundary})
        return opener.open(req, timeout=5).read()
    def get(path):
        return opener.open(base + path, timeout=5).read()
    try:
        ok = wait_for(lambda: post("/api/v2/auth/login", {"username": USER, "password": PASSWORD}), proc)
        assert ok == b"Ok.", ok
        post("/api/v2/torrents/createCategory", {"category": "movies", "savePath": dl})
        post("/api/v2/torrents/createCategory", {"category": "linux", "savePath": ""})
        post("/api/v2/torrents/add", {"savepath": dl, "category": "movies", "tags": "hd, new"}, torrents[:1])
        post("/api/v2/torrents/add", {"savepath": dl}, torrents[1:2])
        post("/api/v2/torrents/add", {"savepath": os.path.join(root, "qbdl"), "category": "linux"}, torrents[2:])
        time.sleep(4)
        full = get("/api/v2/sync/maindata?rid=0")
        save("qbittorrent-4.5.2-maindata-rid0.json", full)
        rid = json.loads(full)["rid"]
        hashes = list(json.loads(full)["torrents"])
        info = {h: t["name"] for h, t in json.loads(full)["torrents"].items()}
        gamma = [h for h, n in info.items() if n == "Missing.Gamma.iso"][0]
        delta = [h for h, n in info.items() if n == "missing delta"][0]
        post("/api/v2/torrents/pause", {"hashes": gamma})
        post("/api/v2/torrents/delete", {"hashes": delta, "deleteFiles": "false"})
        post("/api/v2/torrents/createTags", {"tags": "later"})
        post("/api/v2/torrents/addTrackers", {"hash": gamma, "urls": "http://127.0.0.1:10/announce"})
        time.sleep(2)
        save("qbittorrent-4.5.2-maindata-increment.json", get("/api/v2/sync/maindata?rid=%d" % rid))
        save("qbittorrent-4.5.2-preferences.json", post("/api/v2/app/preferences"))
        del hashes
    finally:
        stop(proc)


def aria2(root, dl, torrents):
    port = free_port()
    conf = os.path.join(root, "aria2.conf")
    open(conf, "w").write(f"""enable-rpc=true
rpc-listen-all=false
rpc-listen-port={port}
rpc-secret={SECRET}
dir={dl}
listen-port={free_port()}
interface=127.0.0.1
enable-dht=false
enable-dht6=false
bt-enable-lpd=false
enable-peer-exchange=false
check-integrity=true
disk-cache=0
always-resume=false
no-netrc=true
""")
    www = os.path.join(root, "www"); os.makedirs(www)
    with open(os.path.join(www, "http-file.bin"), "wb") as f:
        f.write(os.urandom(4 * 1024 * 1024))
    hport = free_port()
    web = start([sys.executable, "-m", "http.server", str(hport), "--bind", "127.0.0.1",
                 "--directory", www], os.environ, os.path.join(root, "http.log"))
    proc = start(["aria2c", "--conf-path=" + conf], dict(os.environ, HOME=os.environ["HOME"]),
                 os.path.join(root, "aria2.log"))
    wait_for(lambda: NO_PROXY.open("http://127.0.0.1:%d/" % hport, timeout=1).read(), web)
    url = "http://127.0.0.1:%d/jsonrpc" % port
    tok = "token:" + SECRET
    def call(method, *params, rid="fixture"):
        body = json.dumps({"jsonrpc": "2.0", "id": rid, "method": method,
                           "params": [tok, *params]}).encode()
        return NO_PROXY.open(urllib.request.Request(url, body), timeout=5).read()
    def multicall(calls):
        body = json.dumps({"jsonrpc": "2.0", "id": "getTasklist", "method": "system.multicall",
                           "params": [[{"methodName": m, "params": [tok, *p]} for m, p in calls]]}).encode()
        return NO_PROXY.open(urllib.request.Request(url, body), timeout=5).read()
    try:
        wait_for(lambda: call("aria2.getVersion"), proc)
        for t in torrents[:3]:
            call("aria2.addTorrent", base64.b64encode(open(t, "rb").read()).decode())
        call("aria2.addUri", ["http://127.0.0.1:%d/http-file.bin" % hport], {"max-download-limit": "4K"})
        call("aria2.addUri", ["http://127.0.0.1:%d/missing.bin" % hport])
        time.sleep(4)
        save("aria2-1.36.0-getGlobalOption.json", call("aria2.getGlobalOption"))
        stat = call("aria2.getGlobalStat")
        save("aria2-1.36.0-getGlobalStat.json", stat)
        s = json.loads(stat)["result"]
        save("aria2-1.36.0-multicall.json", multicall([
            ("aria2.tellStopped", [0, int(s["numStopped"])]),
            ("aria2.tellWaiting", [0, int(s["numWaiting"])]),
            ("aria2.tellActive", [])]))
    finally:
        stop(proc); stop(web)


def main():
    root = tempfile.mkdtemp(prefix="morvik-fixtures-")
    os.environ["HOME"] = os.path.join(root, "home"); os.makedirs(os.environ["HOME"])
    try:
        dl, torrents = make_data(root)
        for daemon in (transmission, qbittorrent, aria2):
            sub = os.path.join(root, daemon.__name__)
            os.makedirs(sub)
            d = os.path.join(sub, "dl"); shutil.copytree(dl, d)
            daemon(sub, d, torrents)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
