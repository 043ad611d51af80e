#!/usr/bin/env bash
# scripts/check-history in a scratch repository: it passes commits with a
# short subject and a body, leaves merges alone, and fails (naming the
# commit) on a long subject or a missing body, with the base taken from
# scripts/history-base or from a newer tag.
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
git init -q -b main .
git config user.name test
git config user.email test@invalid
mkdir scripts
cp "$source_tree/scripts/check-history" scripts/

commit() { # commit SUBJECT [BODY]: each commit writes a file of its own
    echo "$1" >"file$(git rev-list --count --all 2>/dev/null || echo 0)"
    git add -A
    if [ $# -gt 1 ]; then git commit -q -m "$1" -m "$2"; else git commit -q -m "$1"; fi
}
expect() { # expect STATUS PATTERN: check-history exits STATUS, its output matches PATTERN
    local status=0 output
    output=$(scripts/check-history 2>&1) || status=$?
    if [ "$status" -ne "$1" ] || ! grep -q -- "$2" <<<"$output"; then
        echo "FAIL: expected status $1 and '$2'; got status $status:" >&2
        echo "$output" >&2
        exit 1
    fi
}

commit "Old commit without a body, from before the rule"
git rev-parse HEAD >scripts/history-base
commit "Record where the rule begins" "So that older commits are not judged."
commit "A short subject" "And a body that says why."
expect 0 "2 commit(s) since"

git checkout -q -b side
commit "Side work" "A body."
git checkout -q main
commit "Main work" "A body."
git merge -q --no-ff --no-edit side
expect 0 "4 commit(s) since"

commit "$(printf 'x%.0s' {1..73})" "A body, but the subject is 73 characters."
expect 1 "subject of 73 characters"
git reset -q --hard HEAD~1

commit "No body here"
expect 1 "has no body to say why: No body here"

# A tag after the bad commit moves the base past it.
git tag v1
expect 0 "0 commit(s) since"
commit "After the tag" "A body."
expect 0 "1 commit(s) since"

echo "check-history: all cases pass"
