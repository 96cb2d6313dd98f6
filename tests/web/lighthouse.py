#!/usr/bin/env python3
"""Lighthouse on the page, on a phone and on a desktop, the site served as
the README's server setup serves it. Accessibility, best practices, SEO
and performance must score 100, and the pictures' and render-blocking
audits pass. The performance score varies from run to run with the load of
the machine, so each form runs RUNS times and the run of the median
performance is the one judged, as Lighthouse's own advice on variability
has it. The reports of that run, as HTML and JSON, go to REPORT
(lighthouse-mobile.report.html and so on).

  lighthouse.py --site build-web/site --tools NODE_MODULES --report build-web/lighthouse
"""
import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from site_server import SiteServer  # noqa: E402

GOALS = {"performance": 100, "accessibility": 100, "best-practices": 100, "seo": 100}
RUNS = 3
# Audits that must pass whatever the score: the pictures' formats and sizes,
# the largest paint asked for first and not lazily, nothing that blocks
# rendering; each in its older form and as Lighthouse's newer insight.
AUDITS = ("modern-image-formats", "uses-optimized-images", "uses-responsive-images", "image-delivery-insight",
          "render-blocking-resources", "render-blocking-insight", "prioritize-lcp-image", "lcp-lazy-loaded",
          "lcp-discovery-insight")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--site", "--tools", "--report"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    report = pathlib.Path(args.report)
    report.mkdir(parents=True, exist_ok=True)
    cli = pathlib.Path(args.tools, "lighthouse", "cli", "index.js")
    server = SiteServer(args.site)
    failed = []
    try:
        for form in ("mobile", "desktop"):
            runs = []
            for run in range(RUNS):
                output = report / f"lighthouse-{form}-{run + 1}"
                with tempfile.TemporaryDirectory(prefix="zirvelon-lighthouse-") as profile:
                    command = ["node", str(cli), server.url, "--quiet", "--output=json", "--output=html",
                               f"--output-path={output}", "--only-categories=" + ",".join(GOALS),
                               f"--chrome-flags=--headless=new --no-sandbox --disable-gpu --user-data-dir={profile}"]
                    if form == "desktop":
                        command.append("--preset=desktop")
                    subprocess.run(command, check=True, env=dict(os.environ, CHROME_PATH="/usr/bin/chromium"))
                found = json.loads(output.with_suffix(".report.json").read_text(encoding="utf-8"))
                runs.append((found["categories"]["performance"]["score"], run, output, found))
            print(f"Lighthouse {form}: performance of the {RUNS} runs " +
                  ", ".join(str(round(score * 100)) for score, *_ in runs))
            _, _, median, result = sorted(runs, key=lambda found: found[:2])[RUNS // 2]
            for suffix in (".report.json", ".report.html"):
                shutil.copyfile(median.with_suffix(suffix), report / f"lighthouse-{form}{suffix}")
            scores = {name: round(result["categories"][name]["score"] * 100) for name in GOALS}
            print(f"Lighthouse {form}: " + ", ".join(f"{name} {score}" for name, score in scores.items()))
            for name in AUDITS:
                audit = result["audits"][name]
                if audit["scoreDisplayMode"] == "error":
                    failed.append(f"{form} {name}: not run by Lighthouse ({audit.get('errorMessage', '')[:80]})")
                elif audit["score"] is not None and audit["score"] < 1:
                    failed.append(f"{form} {name}: {audit['score']} {audit.get('displayValue', '')}")
            for name, goal in GOALS.items():
                if scores[name] < goal:
                    failed.append(f"{form} {name} {scores[name]} < {goal}")
                    for ref in result["categories"][name]["auditRefs"]:
                        audit = result["audits"][ref["id"]]
                        if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
                            print(f"  {audit['id']}: {audit['score']} {audit.get('displayValue', '')}")
    finally:
        server.close()
    print(f"Lighthouse: {len(failed)} failed" + "".join(f"\n  {f}" for f in failed) if failed else
          f"Lighthouse: all goals met; reports in {report}")
    return 1 if failed else 0


sys.exit(main())
