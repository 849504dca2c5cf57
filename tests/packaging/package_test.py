"""The Debian package, built once from this build tree with CPack and unpacked into a throw-away
root (dpkg-deb -x): what it holds and depends on, the installed zarvex-cli finding its shipped data
and keeping its settings out of /usr, and the desktop entry and metainfo passing their validators
(desktop-file-validate, appstreamcli) when those are installed.

    package_test.py --build DIR --cpack CPACK --media ZARVEX_TEST_MEDIA
"""

import argparse
import glob
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None
APP_ID = "com.zarvex.VideoConverter"


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def tree(root):
    """Every file and folder below root, relative to it, with its size and time of change."""
    found = {}
    for folder, folders, files in os.walk(root):
        for name in folders + files:
            path = os.path.join(folder, name)
            status = os.lstat(path)
            found[os.path.relpath(path, root)] = (status.st_size, status.st_mtime_ns)
    return found


class InstalledPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="zarvex-package-")
        built = run([ARGS.cpack, "--config", os.path.join(ARGS.build, "CPackConfig.cmake"), "-G", "DEB",
                     "-B", os.path.join(cls.work, "cpack")])
        if built.returncode != 0:
            raise AssertionError("cpack failed:\n" + built.stdout + built.stderr)
        packages = glob.glob(os.path.join(cls.work, "cpack", "zarvex_*.deb"))
        if len(packages) != 1:
            raise AssertionError(f"expected one package, found {packages}")
        cls.deb = packages[0]
        cls.root = os.path.join(cls.work, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        cls.usr = os.path.join(cls.root, "usr")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).stdout.strip()

    def test_package_holds_the_programs_their_data_and_the_desktop_files_under_usr(self):
        self.assertEqual(os.listdir(self.root), ["usr"])
        self.assertEqual(sorted(os.listdir(os.path.join(self.usr, "bin"))), ["zarvex-cli", "zarvex-converter"])
        share = os.path.join(self.usr, "share")
        for path in ["zarvex/zarvexaudioformat.ini", "zarvex/skin/videocover.jpg", "zarvex/guide/user-guide.md",
                     f"applications/{APP_ID}.desktop", f"icons/hicolor/scalable/apps/{APP_ID}.svg",
                     f"metainfo/{APP_ID}.metainfo.xml"]:
            self.assertTrue(os.path.isfile(os.path.join(share, path)), path)
        with open(os.path.join(share, "zarvex/guide/user-guide.md")) as guide:
            for picture in re.findall(r"!\[[^]]*\]\(([^)]+)\)", guide.read()):
                self.assertTrue(os.path.isfile(os.path.join(share, "zarvex/guide", picture)), picture)
        for program in ["zarvex-converter", "zarvex-cli"]:
            with gzip.open(os.path.join(share, "man/man1", program + ".1.gz"), "rt") as page:
                self.assertTrue(page.readline().startswith(".TH " + program.upper() + " 1"), program)

    def test_package_depends_on_the_linked_libraries_and_the_extra_codecs(self):
        self.assertEqual(self.field("Package"), "zarvex")
        depends = self.field("Depends")
        # From the libraries the programs link (dpkg-shlibdeps), and the two named outright.
        for package in ["libavcodec-extra59", "qt6-qpa-plugins", "libavformat59", "libswscale6",
                        "libsdl2-2.0-0", "libqt6widgets6", "libqt6network6", "libstdc++6"]:
            self.assertRegex(depends, r"(^|[ ,|])" + re.escape(package) + r"\b", depends)

    def test_installed_cli_reads_the_shipped_profiles_and_keeps_settings_in_the_config_folder(self):
        cli = os.path.join(self.usr, "bin", "zarvex-cli")
        home = os.path.join(self.work, "home")
        config = os.path.join(self.work, "config")
        os.makedirs(home, exist_ok=True)
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config)
        before = tree(self.root)

        listed = run([cli, "--list-profiles"], env=environment)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertIn("1\tiPod Video H.264 (*.mp4)\n", listed.stdout)
        self.assertGreater(len(listed.stdout.splitlines()), 100)

        media = os.path.join(self.work, "media")
        os.makedirs(media, exist_ok=True)
        subprocess.run([ARGS.media, "--tiny", media], check=True, capture_output=True)
        output = os.path.join(self.work, "out")
        converted = run([cli, "--profile", "2700", "-o", output, "--save", "--json",
                         os.path.join(media, "bars.mp4")], env=environment)
        self.assertEqual(converted.returncode, 0, converted.stdout + converted.stderr)
        done = [json.loads(line) for line in converted.stdout.splitlines() if '"done"' in line]
        self.assertEqual([(d["status"], os.path.basename(d["output"])) for d in done],
                         [("converted", "bars_(new).mp3")])
        self.assertGreater(os.path.getsize(done[0]["output"]), 0)

        settings = os.path.join(config, "zarvex", "zarvexvideoaudioconverter.ini")
        with open(settings) as stored:
            self.assertIn("FormatCode=2700", stored.read())
        self.assertEqual(tree(self.root), before, "nothing is written under /usr")

    def test_desktop_entry_validates_and_names_the_installed_program_and_icon(self):
        validator = shutil.which("desktop-file-validate")
        if not validator:
            self.skipTest("desktop-file-validate is not installed (desktop-file-utils)")
        entry = os.path.join(self.usr, "share", "applications", APP_ID + ".desktop")
        checked = run([validator, entry])
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
        with open(entry) as text:
            lines = dict(line.rstrip("\n").split("=", 1) for line in text if "=" in line)
        self.assertEqual(lines["Exec"], "zarvex-converter %F")
        self.assertTrue(os.path.isfile(os.path.join(self.usr, "bin", "zarvex-converter")))
        self.assertEqual(lines["Icon"], APP_ID)

    def test_metainfo_validates(self):
        validator = shutil.which("appstreamcli")
        if not validator:
            self.skipTest("appstreamcli is not installed (appstream)")
        metainfo = os.path.join(self.usr, "share", "metainfo", APP_ID + ".metainfo.xml")
        checked = run([validator, "validate", "--no-net", metainfo])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        # Errors (E:) and warnings (W:) fail; infos (I:) and pedantic hints do not.
        self.assertNotRegex(checked.stdout, r"(?m)^[EW]:", checked.stdout)
        with open(metainfo) as text:
            self.assertIn(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>', text.read())


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--media", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
