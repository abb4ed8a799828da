# shellcheck shell=bash
# What the benchmarks read of a running program: its wake-ups, CPU time and memory from /proc,
# and how late its digits ticked from its trace (SPEAKER_TIMER_TRACE; src/forms/Trace.h gives
# its lines). Source it; it only defines functions.

# Sum over all threads of the process: voluntary context switches (a thread that sleeps and is
# woken again counts one), then CPU nanoseconds.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
# "<main thread> <all threads>": CPU nanoseconds of the main thread (the one that runs the
# windows) and of the whole process, read together so that the difference is the other threads'.
split_cpu_ns() {
  local task main=0 all=0 ns
  for task in /proc/"$1"/task/*; do
    read -r ns _ <"$task/schedstat" 2>/dev/null || continue
    all=$((all + ns))
    [ "${task##*/}" != "$1" ] || main=$ns
  done
  echo "$main $all"
}

# thread_switches PID: one line per thread, "<tid> TAB <name> TAB <voluntary switches>", the main
# thread named "main" (other threads of the program's own may carry the program's name too).
thread_switches() {
  local task tid
  for task in /proc/"$1"/task/*; do
    tid=${task##*/}
    awk -v tid="$tid" -v main="$1" '
      /^Name:/ {sub(/^Name:[ \t]*/, ""); name = $0}
      /^voluntary_ctxt_switches/ {printf "%s\t%s\t%s\n", tid, tid == main ? "main" : name, $2}' \
      "$task/status" 2>/dev/null || true
  done
}

# status_kb PID FIELD: a field of /proc/PID/status in kB (VmRSS, VmHWM, ...).
status_kb() { awk -v field="$2:" '$1 == field {print $2}' /proc/"$1"/status 2>/dev/null; }

# tick_lateness: reads trace lines on standard input and prints, for the digits' texts in order,
# "<worst lateness ms> TAB <seconds skipped or repeated> TAB <seconds shown>": how far each
# second's showing strays from the schedule (its time less n s, worst less best, so how late the
# first of them came does not count), and any second skipped or shown twice.
tick_lateness() {
  awk -F'\t' '$3 == "digits" && $4 != last {
      k = split($4, p, ":"); s = k == 3 ? p[1] * 3600 + p[2] * 60 + p[3] : p[1] * 60 + p[2]
      off = $1 - n * 1000
      if (n == 0 || off < best) best = off
      if (n == 0 || off > worst) worst = off
      if (n > 0 && prev - s != 1) bad++
      n++; prev = s; last = $4 }
    END {printf "%.2f\t%d\t%d\n", worst - best, bad, n}'
}
