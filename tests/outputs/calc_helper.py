#!/usr/bin/python3
"""The tests' hand on a headless office: opens documents, selects cells and
reads them back over the office's UNO pipe.

  calc_helper.py PIPE calc CELL       a new spreadsheet, CELL ("B2" or "B2:C3") selected
  calc_helper.py PIPE writer          a new text document in front
  calc_helper.py PIPE read CELL...    each cell's value, then the selection ("sel B3")
  calc_helper.py PIPE ping            waits until the office answers
"""
import os
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(300):
        try:
            ctx = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
            return ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        except Exception:
            time.sleep(0.1)
    sys.exit(f"no office on pipe {pipe}")


def cell_name(col, row):
    return f"{chr(ord('A') + col)}{row + 1}"


def main():
    pipe, what, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    desktop = connect(pipe)
    if what == "ping":
        print("ready")
        return
    if what in ("calc", "writer"):
        kind = "scalc" if what == "calc" else "swriter"
        doc = desktop.loadComponentFromURL(f"private:factory/{kind}", "_blank", 0, ())
        doc.CurrentController.Frame.ContainerWindow.setVisible(True)
        doc.CurrentController.Frame.activate()
        if what == "calc":
            sheet = doc.CurrentController.ActiveSheet
            doc.CurrentController.select(sheet.getCellRangeByName(args[0]))
        print("ready")
        return
    if what == "read":
        doc = desktop.getCurrentComponent()
        sheet = doc.CurrentController.ActiveSheet
        for name in args:
            cell = sheet.getCellRangeByName(name)
            print(f"{name} {cell.Value!r} {cell.Type.value}")
        a = doc.CurrentController.Selection.RangeAddress
        print("sel", cell_name(a.StartColumn, a.StartRow))


main()
# The office's bridge is left without a teardown: under load, pyuno's
# interpreter shutdown crashed now and then while the office was still busy,
# after the work here was done.
sys.stdout.flush()
os._exit(0)
