#!/usr/bin/env python3
"""Writes the large workspace into a snapshot cache the app starts from without a server.

20 Projects, 5,000 Tasks (500 on the first Project's board, the rest spread over the others),
2,000 history entries, a full inbox. Every answer is built from the sample data's own files, so
each record has the shape the app decodes.

    make_workspace.py HOME_FOLDER [--server URL]

Writes under HOME_FOLDER:
  data/Kestrove/Snapshots/<server key>/...   the snapshots (XDG_DATA_HOME=HOME_FOLDER/data)
  data/Kestrove/Keyring/secrets              the session token (the keyring's file form)
  history.json                               the 2,000 history entries, as the server answers
  workspace-bytes                            the size of every answer's JSON, summed
Prints the board's Project id.
"""

import argparse
import base64
import copy
import json
import os
import random
import re
import sys
from pathlib import Path

PROJECTS = 20
TASKS = 5000
BOARD_TASKS = 500
HISTORY = 2000
INBOX_ITEMS = 200

SAMPLES = Path(__file__).resolve().parents[2] / "KestroveKit" / "Samples"
WORDS = ("lobby board flap feed client screen deploy review sketch copy sprint budget café naïve report "
         "sync draft agent brief merge queue retry audit signage route station timing hotel launch").split()
COLOURS = ["red", "orange", "yellow", "lime", "green", "blue", "purple", "brown", "grey", "shuttle"]
PEOPLE = [
    {"id": 1, "name": "Maya Okafor", "initials": "MO", "kind": "human"},
    {"id": 2, "name": "Theo Lindqvist", "initials": "TL", "kind": "human"},
    {"id": 3, "name": "Priya Nair", "initials": "PN", "kind": "human"},
    {"id": 21, "name": "Claude Code for Maya Okafor", "initials": "CM", "kind": "agent"},
]


def sample(name):
    return json.loads((SAMPLES / f"{name}.json").read_text())


def words(rng, low, high):
    text = " ".join(rng.choice(WORDS) for _ in range(rng.randint(low, high)))
    return text[0].upper() + text[1:]


def server_key(url):
    # The cache's folder name: host, "-port" when given, every other character "_".
    authority = re.sub(r"^[a-z]+://", "", url).split("/")[0].split("@")[-1]
    host, _, port = authority.partition(":")
    key = host + (f"-{int(port)}" if port.isdigit() else "")
    return "".join(c if c.isalnum() else "_" for c in key)


def private_folder(path):
    path.mkdir(parents=True, exist_ok=True, mode=0o700)
    os.chmod(path, 0o700)


def write_private(path, text):
    path.write_text(text)
    os.chmod(path, 0o600)


def project_records(rng):
    summary_template = sample("projects")["projects"][0]
    detail_template = sample("project")["project"]
    summaries, details = [], []
    for index in range(PROJECTS):
        pid = index + 1
        key = f"P{pid:02d}"
        name = f"{words(rng, 1, 2)} {pid}"
        summary = dict(summary_template, id=pid, name=name, key=key, route_colour=COLOURS[index % len(COLOURS)],
                       category_id=1 + index % 2)
        detail = copy.deepcopy(detail_template)
        detail.update(id=pid, name=name, key=key, route_colour=summary["route_colour"], category_id=summary["category_id"])
        # Stage ids unique per Project, as the server gives them.
        for position, stage in enumerate(detail["stages"]):
            stage["id"] = pid * 100 + position
        summaries.append(summary)
        details.append(detail)
    return summaries, details


def task_records(rng, details):
    template = sample("tasks")["tasks"][0]
    counts = [BOARD_TASKS] + [(TASKS - BOARD_TASKS) // (PROJECTS - 1)] * (PROJECTS - 1)
    counts[-1] += TASKS - sum(counts)
    pages, next_id = [], 1000
    for detail, count in zip(details, counts):
        tasks = []
        for number in range(1, count + 1):
            stage = rng.choice(detail["stages"])
            task = copy.deepcopy(template)
            task.update(id=next_id, identifier=f"{detail['key']}-{number}", project_id=detail["id"], number=number,
                        deliverable_id=None, parent_id=None, title=words(rng, 3, 9), stage=dict(stage),
                        position=number, primary_owner=rng.choice(PEOPLE), execution_owner=rng.choice(PEOPLE),
                        label=dict(rng.choice(detail["labels"])),
                        checklist={"done": 0, "total": 0} if rng.random() < 0.5 else {"done": 1, "total": 4},
                        open_blocker_count=1 if rng.random() < 0.1 else 0)
            tasks.append(task)
            next_id += 1
        pages.append({"tasks": tasks})
    return pages


def history(rng, pages):
    template = sample("project_history")["entries"][0]
    tasks = pages[0]["tasks"]
    entries = []
    for index in range(HISTORY):
        task = tasks[index % len(tasks)]
        entry = copy.deepcopy(template)
        entry.update(id=100000 + index, summary=words(rng, 4, 10) + ".",
                     subject={"type": "task", "id": task["id"], "label": task["identifier"], "title": task["title"]},
                     occurred_at=f"2026-03-{1 + index % 28:02d}T{index % 24:02d}:{index % 60:02d}:00Z")
        entries.append(entry)
    return {"entries": entries, "next_before": None}


def inbox(details, pages):
    answer = sample("inbox")
    items = []
    for index in range(INBOX_ITEMS):
        item = copy.deepcopy(answer["items"][index % len(answer["items"])])
        detail = details[index % PROJECTS]
        task = pages[index % PROJECTS]["tasks"][index // PROJECTS]
        item["key"] = f"{item['key']}-{index}"
        if "project" in item and item["project"]:
            item["project"] = {k: detail[k] for k in ("id", "name", "key", "route_colour")}
        if "task" in item and item["task"]:
            item["task"] = {"id": task["id"], "identifier": task["identifier"], "title": task["title"]}
        items.append(item)
    answer["items"] = items
    return answer


def overview(summaries, pages):
    answer = sample("overview")
    template = answer["projects"][0]
    projects = []
    for summary, page in zip(summaries, pages):
        entry = copy.deepcopy(template)
        entry.update({k: summary[k] for k in ("id", "name", "key", "route_colour", "category_id")})
        entry["totals"]["task_count"] = len(page["tasks"])
        projects.append(entry)
    answer["projects"] = projects
    return answer


def account():
    # Projects open on their board.
    answer = sample("me")
    answer["user"]["settings"]["project_tab"] = "board"
    return answer


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("home", type=Path)
    parser.add_argument("--server", default="https://app.kestrove.com")
    arguments = parser.parse_args()

    rng = random.Random(0x4B56)
    summaries, details = project_records(rng)
    pages = task_records(rng, details)
    answers = {
        "account": account(),
        "projects": {"projects": summaries},
        "project-categories": sample("project_categories"),
        "overview": overview(summaries, pages),
        "inbox": inbox(details, pages),
    }
    for detail, page in zip(details, pages):
        answers[f"project-{detail['id']}"] = {"project": detail}
        answers[f"tasks-{detail['id']}"] = page

    data = arguments.home / "data"
    snapshots = data / "Kestrove" / "Snapshots" / server_key(arguments.server)
    for folder in (data, data / "Kestrove", data / "Kestrove" / "Snapshots", snapshots):
        private_folder(folder)
    write_private(snapshots / "server-address", arguments.server)
    total = 0
    for name, answer in answers.items():
        body = json.dumps(answer, ensure_ascii=False, separators=(",", ":")).encode()
        total += len(body)
        record = {"payload": base64.b64encode(body).decode(), "syncedAt": "2026-03-09T08:00:00.000Z"}
        write_private(snapshots / f"{name}.json", json.dumps(record))
    entries = json.dumps(history(rng, pages), ensure_ascii=False, separators=(",", ":"))
    total += len(entries.encode())
    (arguments.home / "history.json").write_text(entries)

    keyring = data / "Kestrove" / "Keyring"
    private_folder(keyring)
    write_private(keyring / "secrets", "# service\taccount\tsecret, percent-encoded; readable only by you\n"
                  f"inc.tovra.kestrove.api-token\t{arguments.server}\tbench-token\n")
    (arguments.home / "workspace-bytes").write_text(f"{total}\n")
    print(details[0]["id"])


if __name__ == "__main__":
    sys.exit(main())
