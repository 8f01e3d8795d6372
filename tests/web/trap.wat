;; A stand-in for power.wasm that writes "n=" and then traps, as the
;; program would if its Asyncify save area were too small. It has what the
;; page looks for in a module; its save area's header says where it ends.
(module
  (import "wasi_snapshot_preview1" "fd_write"
    (func $fd_write (param i32 i32 i32 i32) (result i32)))
  (memory (export "memory") 1)
  (global (export "power_asyncify_save_area") i32 (i32.const 1024))
  (data (i32.const 16) "n=")
  (data (i32.const 1028) "\00\08\00\00")
  (func (export "asyncify_start_unwind") (param i32))
  (func (export "asyncify_stop_unwind"))
  (func (export "asyncify_start_rewind") (param i32))
  (func (export "asyncify_stop_rewind"))
  (func (export "_start")
    (i32.store (i32.const 0) (i32.const 16))
    (i32.store (i32.const 4) (i32.const 2))
    (drop (call $fd_write (i32.const 1) (i32.const 0) (i32.const 1) (i32.const 8)))
    (unreachable)))
