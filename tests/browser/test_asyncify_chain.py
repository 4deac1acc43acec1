#!/usr/bin/python3
"""web/asyncify_chain.py, which finds the functions that may be on the
stack while the page's program waits for a key, on small programs in the
text wasm-dis writes.

- A function waits if it calls one that waits, directly or through the
  exception glue (invoke_*, the callee's place in the table first).
- The Io's WaitKey waits (it calls the page's nextKey) and is called through
  a pointer by ReadLine, which waits; other calls through a pointer do not
  count, nor do functions that only reach the wait by them.
- A ReadLine that calls nothing through a pointer stops the script.
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import asyncify_chain  # noqa: E402

PROGRAM = r"""(module
 (type $i32_i32_=>_none (func (param i32 i32)))
 (import "env" "__asyncjs__PageNextKey" (func $PageNextKey (result i32)))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (table $0 4 4 funcref)
 (elem (i32.const 1) $platform::\28anonymous\20namespace\29::BrowserIo::WaitKey\28\29 $Entry\28int\29 $Other\28int\29)
 (func $platform::\28anonymous\20namespace\29::BrowserIo::WaitKey\28\29 (param $0 i32) (param $1 i32)
  (drop
   (call $PageNextKey)
  )
 )
 (func $ReadLine\28\29 (param $0 i32) (param $1 i32)
  (call_indirect (type $i32_i32_=>_none)
   (local.get $0)
   (local.get $1)
   (local.get $1)
  )
 )
 (func $Entry\28int\29 (param $0 i32) (param $1 i32)
  (call $ReadLine\28\29
   (local.get $0)
   (local.get $1)
  )
 )
 (func $Other\28int\29 (param $0 i32) (param $1 i32)
  (call_indirect (type $i32_i32_=>_none)
   (local.get $0)
   (local.get $1)
   (local.get $1)
  )
 )
 (func $main (param $0 i32) (param $1 i32)
  (call $invoke_vi
   (i32.const 2)
   (local.get $0)
  )
 )
 (func $Compute\28\29 (param $0 i32) (param $1 i32)
  (call $invoke_vi
   (i32.const 3)
   (local.get $0)
  )
 )
)
"""


class Chain(unittest.TestCase):
    def chain(self, text, callers=("ReadLine",)):
        with tempfile.NamedTemporaryFile("w", suffix=".wat", delete=False) as f:
            f.write(text)
        try:
            return asyncify_chain.waiting_functions(f.name, "PageNextKey", list(callers))
        finally:
            os.unlink(f.name)

    def test_the_chain_from_main_to_the_wait(self):
        self.assertEqual(self.chain(PROGRAM), [
            "Entry(int)", "ReadLine()", "main",
            "platform::(anonymous namespace)::BrowserIo::WaitKey()"])

    def test_a_read_line_that_calls_no_io(self):
        cases = [
            ("no ReadLine", PROGRAM.replace(r"$ReadLine\28\29", r"$Read\28\29")),
            ("no call through a pointer", PROGRAM.replace("(call_indirect (type $i32_i32_=>_none)\n   (local.get $0)\n"
                                                          "   (local.get $1)\n   (local.get $1)\n  )\n )\n (func $Entry",
                                                          "(nop)\n )\n (func $Entry", 1)),
        ]
        for name, text in cases:
            with self.subTest(name=name):
                with self.assertRaises(SystemExit):
                    self.chain(text)

    def test_no_wait_import(self):
        with self.assertRaises(SystemExit):
            self.chain(PROGRAM.replace("__asyncjs__PageNextKey", "PageTakeKey"))


if __name__ == "__main__":
    unittest.main()
