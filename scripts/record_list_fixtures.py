#!/usr/bin/env python3
"""Records task-list and totals replies of the real daemons into tests/fixtures/.

Starts transmission-daemon, qbittorrent-nox and aria2c (and a loopback HTTP file server for
aria2) through the test fixture scripts in scripts/daemons/, adds a few torrents (some seeding,
some downloading with no peers), captures the raw reply bodies and stops each daemon again.

Usage: record_list_fixtures.py [--out DIR] [--generation debian12|debian13]
  (default: tests/fixtures, debian12). Files are named after the daemon and its version
  (transmission-3.00-..., qbittorrent-5.1.0-...).
"""
import argparse, base64, contextlib, hashlib, json, os, re, shutil, subprocess, tempfile, time
import urllib.request, urllib.parse, urllib.error, http.cookiejar

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "fixtures")
STATE = None  # the fixture scripts' STATE_DIR, a temp folder set in main()
NO_PROXY = urllib.request.build_opener(urllib.request.ProxyHandler({}))


def tag(env):
    """"qbittorrent-5.1.0" from the fixture's VERSION "qbittorrent-nox 5.1.0-2": the upstream
    part of the Debian version ("4.1.0~beta2+dfsg-3" gives "4.1.0-beta2")."""
    package, version = env["VERSION"].split(" ", 1)
    upstream = re.sub(r"^\d+:", "", version).rsplit("-", 1)[0].split("+")[0].replace("~", "-")
    return {"transmission-daemon": "transmission", "qbittorrent-nox": "qbittorrent"}.get(
        package, package) + "-" + upstream


def qb_stop_path(get):
    """torrents/pause before qBittorrent 5 (Web API 2.11), torrents/stop from it."""
    version = tuple(int(n) for n in get("/api/v2/app/webapiVersion").decode().split("."))
    return "/api/v2/torrents/stop" if version >= (2, 11) else "/api/v2/torrents/pause"


def save(name, body):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(body)
    print("recorded", name, len(body), "bytes")


@contextlib.contextmanager
def fixture(name):
    """Runs scripts/daemons/NAME.sh start/stop and yields the fixture's .env values."""
    script = os.path.join(HERE, "daemons", name + ".sh")
    try:
        subprocess.run(["bash", script, "start", STATE], check=True)
        with open(os.path.join(STATE, name + ".env")) as f:
            yield dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    finally:
        subprocess.run(["bash", script, "stop", STATE])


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
        subprocess.run(cmd + [os.path.join(where, name)], check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, HOME=root))
        files.append(out)
    return dl, files


def transmission(env, torrents):
    url = env["URL"] + "/rpc"
    auth = "Basic " + base64.b64encode(("%s:%s" % (env["USER"], env["PASSWORD"])).encode()).decode()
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
    for t in torrents:
        rpc("torrent-add", {"metainfo": base64.b64encode(open(t, "rb").read()).decode()})
    rpc("torrent-set", {"ids": [1], "labels": ["movie", "hd"]})
    rpc("torrent-set", {"ids": [2], "labels": ["hd", "pack"]})
    time.sleep(3)
    fields = ["hashString", "id", "bandwidthPriority", "name", "status", "downloadDir",
              "labels", "group", "addedDate", "dateCreated", "eta", "doneDate", "magnetLink",
              "uploadRatio", "rateUpload", "rateDownload", "totalSize", "leftUntilDone",
              "sizeWhenDone", "downloadedEver", "uploadedEver", "percentDone",
              "recheckProgress", "comment", "errorString", "error", "trackerStats"]
    save(f"{tag(env)}-session-get.json", rpc("session-get"))
    save(f"{tag(env)}-session-stats.json", rpc("session-stats"))
    save(f"{tag(env)}-torrent-get-full.json", rpc("torrent-get", {"fields": fields}))
    rpc("torrent-get", {"fields": fields, "ids": "recently-active"})
    rpc("torrent-stop", {"ids": [3]})
    rpc("torrent-remove", {"ids": [4]})
    time.sleep(1.5)
    save(f"{tag(env)}-torrent-get-recently-active.json",
         rpc("torrent-get", {"fields": fields, "ids": "recently-active"}))
    save(f"{tag(env)}-torrent-get-files.json",
         rpc("torrent-get", {"fields": ["id", "files", "fileStats"], "ids": [2]}))


def qbittorrent(env, torrents):
    dl = env["DOWNLOAD_DIR"]
    base = env["URL"]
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
    ok = post("/api/v2/auth/login", {"username": env["USER"], "password": env["PASSWORD"]})
    assert ok == b"Ok.", ok
    post("/api/v2/torrents/createCategory", {"category": "movies", "savePath": dl})
    post("/api/v2/torrents/createCategory", {"category": "linux", "savePath": ""})
    post("/api/v2/torrents/add", {"savepath": dl, "category": "movies", "tags": "hd, new"}, torrents[:1])
    post("/api/v2/torrents/add", {"savepath": dl}, torrents[1:2])
    # One at a time, delta first: the queue positions (and so the increment) stay the same each run.
    for t in (torrents[3], torrents[2]):
        post("/api/v2/torrents/add", {"savepath": os.path.join(env["WORK_DIR"], "qbdl"), "category": "linux"}, [t])
    time.sleep(4)
    full = get("/api/v2/sync/maindata?rid=0")
    save(f"{tag(env)}-maindata-rid0.json", full)
    rid = json.loads(full)["rid"]
    info = {h: t["name"] for h, t in json.loads(full)["torrents"].items()}
    gamma = [h for h, n in info.items() if n == "Missing.Gamma.iso"][0]
    delta = [h for h, n in info.items() if n == "missing delta"][0]
    post(qb_stop_path(get), {"hashes": gamma})
    post("/api/v2/torrents/delete", {"hashes": delta, "deleteFiles": "false"})
    post("/api/v2/torrents/createTags", {"tags": "later"})
    post("/api/v2/torrents/addTrackers", {"hash": gamma, "urls": "http://127.0.0.1:10/announce"})
    time.sleep(2)
    save(f"{tag(env)}-maindata-increment.json", get("/api/v2/sync/maindata?rid=%d" % rid))
    save(f"{tag(env)}-preferences.json", post("/api/v2/app/preferences"))


def aria2(env, torrents):
    url = env["URL"] + "/jsonrpc"
    tok = "token:" + env["SECRET"]
    def call(method, *params, rid="fixture"):
        body = json.dumps({"jsonrpc": "2.0", "id": rid, "method": method,
                           "params": [tok, *params]}).encode()
        return NO_PROXY.open(urllib.request.Request(url, body), timeout=5).read()
    def multicall(calls):
        body = json.dumps({"jsonrpc": "2.0", "id": "getTasklist", "method": "system.multicall",
                           "params": [[{"methodName": m, "params": [tok, *p]} for m, p in calls]]}).encode()
        return NO_PROXY.open(urllib.request.Request(url, body), timeout=5).read()
    with fixture("httpfiles") as web:
        for t in torrents[:3]:
            call("aria2.addTorrent", base64.b64encode(open(t, "rb").read()).decode())
        call("aria2.addUri", [web["URL"] + "/large.bin"], {"max-download-limit": "4K"})
        call("aria2.addUri", [web["URL"] + "/missing.bin"])
        time.sleep(4)
        save(f"{tag(env)}-getGlobalOption.json", call("aria2.getGlobalOption"))
        stat = call("aria2.getGlobalStat")
        save(f"{tag(env)}-getGlobalStat.json", stat)
        s = json.loads(stat)["result"]
        save(f"{tag(env)}-multicall.json", multicall([
            ("aria2.tellStopped", [0, int(s["numStopped"])]),
            ("aria2.tellWaiting", [0, int(s["numWaiting"])]),
            ("aria2.tellActive", [])]))


def add_generation_argument(parser):
    parser.add_argument("--generation", default="debian12", choices=["debian12", "debian13"],
                        help="the machine's daemons (debian12) or Debian 13's from its root")


def main():
    global OUT, STATE
    parser = argparse.ArgumentParser(description="Records daemon replies as test fixtures.")
    parser.add_argument("--out", default=OUT, help="output folder (default: tests/fixtures)")
    add_generation_argument(parser)
    args = parser.parse_args()
    OUT = args.out
    os.environ["MORVIK_DAEMON_GENERATION"] = args.generation
    os.makedirs(OUT, exist_ok=True)
    root = tempfile.mkdtemp(prefix="morvik-fixtures-")
    STATE = os.path.join(root, "state")
    try:
        seed, torrents = make_data(root)
        for daemon in (transmission, qbittorrent, aria2):
            with fixture(daemon.__name__) as env:
                shutil.copytree(seed, env["DOWNLOAD_DIR"], dirs_exist_ok=True)
                daemon(env, torrents)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
