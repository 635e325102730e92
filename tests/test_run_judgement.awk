# Read by the checks that run the test program (not run itself): how a run
# is judged from what it printed. Each case passed, or was skipped with its
# reason, which is shown on standard error after WHERE; where SAYS is given,
# each reason holds those words. At least EXPECTED cases ran, so that a
# filter that no longer names them is found. What is wrong is printed, one
# line for each, and the status is 1.
#
#   awk -v expected=EXPECTED -v where=WHERE [-v says=SAYS] -f test_run_judgement.awk LOG
/^\[ RUN      \]/ { ran++; name = $4 }
reason {
    if ($0 == "") { print name ": skipped without a reason"; bad = 1 }
    else {
        print where ": " name " skipped: " $0 >"/dev/stderr"
        if (says != "" && index($0, says) == 0) { print name ": skipped for another reason than: " says; bad = 1 }
    }
    reason = 0
}
/: Skipped$/ { reason = 1 }
/^\[  FAILED  \] [^ ]+ \(/ { print $4 ": failed"; bad = 1 }
END { if (ran < expected) { print "ran " ran + 0 " cases, fewer than " expected; bad = 1 } exit bad }
