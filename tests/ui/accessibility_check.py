#!/usr/bin/python3
"""Asks the running program, over AT-SPI as a screen reader would, what its
main window's controls are called, and compares with what they must be."""
import sys
import time

import pyatspi

EXPECTED = [
    ("text", "Имя (русскими буквами)"),
    ("text", "Отчество"),
    ("text", "Фамилия"),
    ("text", "Ваш ник"),
    ("spin button", "Дата рождения"),
    ("text", "Результат"),
    ("push button", "Очистить"),
    ("push button", "Сохранить как"),
    ("push button", "Результат"),
    ("menu item", "О программе"),
    ("menu item", "Выход "),
]
TITLE = "Zirvelon. ver 1.00 - Гадание по имени"


def find_window(seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "Zirvelon":
                continue
            for window in app:
                if window is not None and window.name == TITLE and window.childCount > 0:
                    return window
        time.sleep(0.2)
    return None


def controls(node):
    for child in node:
        if child is None:
            continue
        yield child.getRoleName(), child.name
        yield from controls(child)


def main():
    window = find_window()
    if window is None:
        print("the main window did not appear on the accessibility bus")
        return 1
    found = list(controls(window))
    for role, name in found:
        print(f"{role}: {name!r}")
    missing = [item for item in EXPECTED if item not in found]
    for role, name in missing:
        print(f"MISSING {role}: {name!r}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
