#!/usr/bin/env python3
"""q4t-convert.exe stopped by Ctrl+C mid-run, under Wine, and run again.

    windows_stop.py RUNNER BITS CONVERT WORK

A terminal turns Ctrl+C into SIGINT for the programs in its foreground, and Wine hands that to
a Windows program as the console's Ctrl+C event, which is what the program's console control
handler receives on Windows. (GenerateConsoleCtrlEvent, the way one Windows program sends the
event to another, fails under Wine 8, so the signal is sent from this side.)

The run must stop before the switch with exit code 130, leave the settings file as it was and
no backup, name in its JSON object and its words exactly the per-user files it wrote, and a
rerun must end with the folder an undisturbed run leaves. Exits 77 where Wine cannot run the
program.
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

USERS = 5000
SKIPPED = 77


def many_users():
    """A settings file of USERS users of six keys each, the first of them u10000."""
    lines = []
    for i in range(USERS):
        lines.append("[u%d]" % (10000 + i))
        lines += ["%s=%d" % (key, i) for key in "ABCDEF"]
    return ("\r\n".join(lines) + "\r\n").encode()


def contents(folder):
    """Every file in `folder` by name, with its bytes."""
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return files


def convert(runner, bits, program, folder, stop=False):
    """Runs q4t-convert.exe --yes --json on `folder`; with `stop`, sends SIGINT once the folder
    holds a file besides the settings file. Returns the exit code, standard output and error,
    and whether the signal was sent."""
    out_path, err_path = folder + ".out", folder + ".err"
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        # wine-run ends in exec, so the process started here is the program itself by then.
        run = subprocess.Popen([runner, bits, program, "--yes", "--json", folder],
                               stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        sent = False
        deadline = time.monotonic() + 600
        while run.poll() is None and time.monotonic() < deadline:
            if stop and not sent and len(os.listdir(folder)) > 1:
                run.send_signal(signal.SIGINT)
                sent = True
            time.sleep(0.002)
        if run.poll() is None:
            run.kill()
        code = run.wait()
    with open(out_path, "rb") as out, open(err_path, "rb") as err:
        return code, out.read().decode("utf-8", "replace"), err.read().decode("utf-8", "replace"), sent


def main():
    runner, bits, program, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    stopped, undisturbed = os.path.join(work, "stopped"), os.path.join(work, "undisturbed")
    settings = many_users()
    for folder in (stopped, undisturbed):
        os.makedirs(folder)
        with open(os.path.join(folder, "KumoTaba.ini"), "wb") as f:
            f.write(settings)

    failures = []

    def expect(ok, what):
        if not ok:
            failures.append(what)

    code, out, err, sent = convert(runner, bits, program, stopped, stop=True)
    if code == SKIPPED:
        print(err, file=sys.stderr)
        return SKIPPED
    said = "stdout:\n%s\nstderr:\n%s" % (out[:3000], err[:3000])
    if not sent:
        print("the run ended before it wrote a file, exit %d\n%s" % (code, said), file=sys.stderr)
        return 1
    expect(code == 130, "exit code %d, not 130" % code)
    files = contents(stopped)
    expect(files.pop("KumoTaba.ini", None) == settings, "the settings file changed")
    expect("KumoTaba.ini.old" not in files, "a backup was made")
    written = set(files)
    expect(0 < len(written) < USERS, "%d per-user files written" % len(written))
    try:
        report = json.loads(out)
    except ValueError:
        report = {}
    expect(report.get("outcome") == "stopped", "outcome %r" % report.get("outcome"))
    named = {re.split(r"[\\/]", path)[-1] for path in report.get("stopped_files", [])}
    expect(named == written, "stopped_files names %d files, %d are there: %s"
           % (len(named), len(written), sorted(named ^ written)[:10]))
    expect(len(report.get("converted", [])) == len(written), "converted lists %d users"
           % len(report.get("converted", [])))
    # The words, in the language the prefix gives (Japanese): how many files, and which.
    expect("ユーザごとの設定ファイル %d 件を書き込みました" % len(written) in err, "no count of the files written")
    expect("u10000.ini" in err, "the first file written is not named")

    code, out, err, _ = convert(runner, bits, program, stopped)
    expect(code == 0, "the rerun exited %d:\n%s" % (code, err[:3000]))
    code, out, err, _ = convert(runner, bits, program, undisturbed)
    expect(code == 0, "the undisturbed run exited %d:\n%s" % (code, err[:3000]))
    expect(contents(stopped) == contents(undisturbed), "the rerun left another folder than an undisturbed run")

    for failure in failures:
        print("FAILED: " + failure, file=sys.stderr)
    if failures:
        print(said, file=sys.stderr)
        return 1
    print("stopped after %d of %d users; the rerun finished" % (len(written), USERS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
