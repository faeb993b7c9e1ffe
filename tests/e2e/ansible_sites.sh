#!/usr/bin/env bash
# Many sites from one control machine: Debian's ansible-playbook in a control
# namespace reaches two site hosts over real SSH (an sshd per site, started
# here with keys made for this run) through a router, and the collection's
# modules run readerctl there against the simulated readers of each site's own
# LAN. A third site host in the inventory cannot be reached. What the readers
# hold is read from the simulator's saved blocks, what they were sent from its
# log.
. "$(dirname "$0")/lib.sh"

READERCTL="${READERCTL:?the readerctl program}"
COLLECTION_SOURCE="$(cd "$(dirname "$0")/../../ansible" && pwd)"
for tool in ansible-playbook ansible-galaxy ssh-keygen /usr/sbin/sshd; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/install-deps installs it)"
done

# -- the networks: control <-> router <-> two site hosts; each site's LAN
# (the same private range at both sites) only behind its site host
e2e_net ctl 198.51.100.0/24
e2e_net up1 203.0.113.0/26
e2e_net up2 203.0.113.64/26
e2e_net lan1 192.0.2.0/24
e2e_net lan2 192.0.2.0/24
e2e_host control ctl 198.51.100.10/24
e2e_host router ctl 198.51.100.1/24
e2e_host router up1 203.0.113.1/26
e2e_host router up2 203.0.113.65/26
e2e_host site1 up1 203.0.113.2/26
e2e_host site1 lan1 192.0.2.1/24
e2e_host site2 up2 203.0.113.66/26
e2e_host site2 lan2 192.0.2.1/24
e2e_host rd1 lan1 192.0.2.11/24
e2e_addr rd1 lan1 192.0.2.12/24
e2e_addr rd1 lan1 192.0.2.13/24
e2e_host rd2 lan2 192.0.2.11/24
e2e_addr rd2 lan2 192.0.2.12/24
e2e_run router sysctl -qw net.ipv4.ip_forward=1
ip -n "$(e2e_ns control)" route add default via 198.51.100.1
for s in 1 2; do
    e2e_default_route "site$s" "lan$s"
    ip -n "$(e2e_ns "site$s")" route add 198.51.100.0/24 via "203.0.113.$((s == 1 ? 1 : 65))"
done

# -- the readers: A3 acknowledges set commands without storing them
for r in 1/A1@192.0.2.11 1/A2@192.0.2.12 1/A3@192.0.2.13 2/B1@192.0.2.11 2/B2@192.0.2.12; do
    state="$E2E_TMP/state${r%%/*}"
    name="${r#*/}"
    mkdir -p "$state"
    "$READERSIM" --save-default "$state/${name%@*}.block" --reader "$name/24" >/dev/null
done
READERS1=(--reader A1@192.0.2.11/24 --reader A2@192.0.2.12/24 --reader A3@192.0.2.13/24)
e2e_sim rd1 "${READERS1[@]}" --state-dir "$E2E_TMP/state1" --fault-readers A3 \
    --ack-without-applying
SIM1=$E2E_PID
e2e_sim rd2 --reader B1@192.0.2.11/24 --reader B2@192.0.2.12/24 --state-dir "$E2E_TMP/state2"

# -- SSH: a host key and a client key for this run, an sshd per site host
ssh_dir="$E2E_TMP/ssh"
mkdir -p "$ssh_dir" /run/sshd
ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/client_key"
cp "$ssh_dir/client_key.pub" "$ssh_dir/authorized_keys"
: >"$ssh_dir/known_hosts"
for s in 1 2; do
    address="203.0.113.$((s == 1 ? 2 : 66))"
    cat >"$ssh_dir/sshd_site$s" <<EOF
ListenAddress $address
Port 22
HostKey $ssh_dir/host_key
AuthorizedKeysFile $ssh_dir/authorized_keys
PidFile none
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp internal-sftp
EOF
    echo "$address $(cat "$ssh_dir/host_key.pub")" >>"$ssh_dir/known_hosts"
    e2e_start "site$s" "Server listening on" /usr/sbin/sshd -D -e -f "$ssh_dir/sshd_site$s"
done

# -- the control machine: the collection built and installed from its archive,
# an inventory with each site's own values, the playbooks
ctl="$E2E_TMP/control"
mkdir -p "$ctl/home" "$ctl/tmp" "$ctl/cp" "$E2E_TMP/remote"
# Ansible keeps one SSH connection per site host open between tasks; they are
# closed before the namespaces go, also on failure.
stop_ssh_masters()
{
    local socket
    for socket in "$ctl"/cp/*; do
        [ -S "$socket" ] && ssh -o ControlPath="$socket" -O exit site 2>/dev/null
    done
    return 0
}
trap 'status=$?; stop_ssh_masters; (exit $status); e2e_cleanup' EXIT
export HOME="$ctl/home" ANSIBLE_CONFIG="$ctl/ansible.cfg" ANSIBLE_NOCOLOR=1 ANSIBLE_FORCE_COLOR=0
cat >"$ctl/ansible.cfg" <<EOF
[defaults]
inventory = $ctl/inventory
collections_path = $ctl/collections
local_tmp = $ctl/tmp
remote_tmp = $E2E_TMP/remote
remote_user = root
private_key_file = $ssh_dir/client_key
interpreter_python = /usr/bin/python3
retry_files_enabled = False
forks = 5
timeout = 20

[ssh_connection]
ssh_args = -F /dev/null -o ControlMaster=auto -o ControlPersist=30s -o UserKnownHostsFile=$ssh_dir/known_hosts -o StrictHostKeyChecking=yes -o IdentitiesOnly=yes -o ConnectTimeout=10
control_path_dir = $ctl/cp
pipelining = True
EOF
ansible-galaxy collection build "$COLLECTION_SOURCE" --output-path "$ctl" >/dev/null
ansible-galaxy collection install "$ctl"/readertools-site-*.tar.gz -p "$ctl/collections" \
    >/dev/null
mkdir -p "$ctl/inventory/group_vars" "$ctl/inventory/host_vars"
cat >"$ctl/inventory/hosts.yml" <<EOF
sites:
  hosts:
    site1: {ansible_host: 203.0.113.2}
    site2: {ansible_host: 203.0.113.66}
    site3: {ansible_host: 203.0.113.130}
EOF
cat >"$ctl/inventory/group_vars/sites.yml" <<EOF
readerctl_path: $READERCTL
# readerctl keeps its journal under XDG_DATA_HOME: on a site host the run's
# own folder, never root's home (ssh passes no variable on).
reader_tools_data: $E2E_TMP/data/{{ inventory_hostname }}
server_port: 8080
output_type: WG26
EOF
echo "server_addr: 198.51.100.51" >"$ctl/inventory/host_vars/site1.yml"
echo "server_addr: 198.51.100.52" >"$ctl/inventory/host_vars/site2.yml"
echo "server_addr: 198.51.100.53" >"$ctl/inventory/host_vars/site3.yml"
cat >"$ctl/settings.yml" <<'EOF'
- hosts: sites
  gather_facts: false
  environment:
    XDG_DATA_HOME: "{{ reader_tools_data }}"
  tasks:
    - name: Every reader reports to the site's server
      readertools.site.reader_settings:
        readerctl: "{{ readerctl_path }}"
        fields:
          server_addr: "{{ server_addr }}"
          server_port: "{{ server_port }}"
          output_type: "{{ output_type }}"
EOF
cat >"$ctl/collect.yml" <<EOF
- hosts: sites
  gather_facts: false
  environment:
    XDG_DATA_HOME: "{{ reader_tools_data }}"
  tasks:
    - name: Find the readers
      readertools.site.reader_facts:
        readerctl: "{{ readerctl_path }}"
        fields: true
    - name: Keep them on the control machine
      ansible.builtin.copy:
        content: "{{ reader_tools_readers | to_json }}"
        dest: "$ctl/facts-{{ inventory_hostname }}.json"
      delegate_to: localhost
    - name: Back up every reader on the site host
      readertools.site.reader_backup:
        readerctl: "{{ readerctl_path }}"
        dest: "$E2E_TMP/backups-{{ inventory_hostname }}"
      register: backup
    - name: Bring the blocks home
      ansible.builtin.fetch:
        src: "{{ item.file }}"
        dest: "$ctl/fetched/{{ inventory_hostname }}/"
        flat: true
      loop: "{{ backup.saved }}"
    - name: A reader restored from its own backup stays as it is
      readertools.site.reader_restore:
        readerctl: "{{ readerctl_path }}"
        reader: "{{ backup.saved[0].address }}"
        src: "{{ backup.saved[0].file }}"
      register: restore
    - name: And it was verified
      ansible.builtin.assert:
        that: restore.readers[0].verified and not restore.changed
EOF

# playbook NAME ARGS...: runs a playbook on the control machine; its output
# goes to $E2E_TMP/NAME.out, its status to $status.
playbook_started=$SECONDS
playbook()
{
    local name="$1"
    shift
    set +e
    timeout 600 ip netns exec "$(e2e_ns control)" ansible-playbook "$@" >"$E2E_TMP/$name.out" 2>&1
    status=$?
    set -e
    e2e_log "$name: ansible-playbook exited $status ($((SECONDS - playbook_started)) s into the test)"
}

# recap NAME HOST: the host's line of the play recap, spaces squeezed.
recap() { grep -E "^$2 +:" "$E2E_TMP/$1.out" | tr -s ' ' || true; }

expect_recap()
{
    local line
    line="$(recap "$1" "$2")"
    e2e_expect "$line" "$3" "$1: the recap of $2 ($(cat "$E2E_TMP/$1.out"))"
}

# holds STATE READER ADDR PORT TYPE: the simulator's saved block of READER holds
# server_addr ADDR, server_port PORT and output_type TYPE.
holds()
{
    local got
    got="$(python3 - "$E2E_TMP/state$1/$2.block" <<'EOF'
import struct, sys
b = open(sys.argv[1], 'rb').read()
print(b[24:72].split(b'\0')[0].decode(), struct.unpack_from('<I', b, 72)[0],
      struct.unpack_from('<I', b, 408)[0])
EOF
)"
    [ "$got" = "$3 $4 $5" ] || e2e_fail "reader $2 of site $1 holds \"$got\", not \"$3 $4 $5\""
}

sim_lines() { cat "$E2E_TMP"/*-rd"$1"-readersim.log | wc -l; }
sets_since() { cat "$E2E_TMP"/*-rd"$1"-readersim.log | tail -n +"$(($2 + 1))" | grep -c ' set ' || true; }

# -- first run: site2 set and verified; site1 fails by A3's name; site3 unreachable
playbook first "$ctl/settings.yml"
[ "$status" -ne 0 ] || e2e_fail "the first run succeeded although A3 cannot be verified"
expect_recap first site2 "ok=1 changed=1 unreachable=0 failed=0"
expect_recap first site1 "ok=0 changed=0 unreachable=0 failed=1"
expect_recap first site3 "ok=0 changed=0 unreachable=1 failed=0"
e2e_expect "$(cat "$E2E_TMP/first.out")" "1 of 3 reader(s) failed: A3 (192.0.2.13): not verified" \
    "first run"
for r in A1 A2; do holds 1 $r 198.51.100.51 8080 6; done
for r in B1 B2; do holds 2 $r 198.51.100.52 8080 6; done
holds 1 A3 192.168.1.10 80 1

# -- A3 repaired: the next run changes A3 alone, the one after that nothing
e2e_stop "$SIM1"
e2e_sim rd1 "${READERS1[@]}" --state-dir "$E2E_TMP/state1"
playbook repaired "$ctl/settings.yml" --limit site1,site2
[ "$status" -eq 0 ] || e2e_fail "the run after the repair failed: $(cat "$E2E_TMP/repaired.out")"
# readerctl journaled the writes in the run's own data folder of each site host.
for site in site1 site2; do
    [ -s "$E2E_TMP/data/$site/reader-tools/journal.sqlite" ] ||
        e2e_fail "no journal in $E2E_TMP/data/$site: readerctl wrote it elsewhere"
done
expect_recap repaired site1 "ok=1 changed=1 unreachable=0 failed=0"
expect_recap repaired site2 "ok=1 changed=0 unreachable=0 failed=0"
holds 1 A3 198.51.100.51 8080 6
playbook again "$ctl/settings.yml" --limit site1,site2
[ "$status" -eq 0 ] || e2e_fail "the second run failed: $(cat "$E2E_TMP/again.out")"
expect_recap again site1 "ok=1 changed=0 unreachable=0 failed=0"
expect_recap again site2 "ok=1 changed=0 unreachable=0 failed=0"

# -- check and diff after a change of the wanted values: every reader's before
# and after shown, no set command sent
from1=$(sim_lines 1)
from2=$(sim_lines 2)
playbook check "$ctl/settings.yml" --limit site1,site2 --check --diff -e server_port=9090
[ "$status" -eq 0 ] || e2e_fail "the check run failed: $(cat "$E2E_TMP/check.out")"
expect_recap check site1 "ok=1 changed=1 unreachable=0 failed=0"
expect_recap check site2 "ok=1 changed=1 unreachable=0 failed=0"
out="$(cat "$E2E_TMP/check.out")"
for r in "A1 (192.0.2.11)" "A2 (192.0.2.12)" "A3 (192.0.2.13)" "B1 (192.0.2.11)" \
    "B2 (192.0.2.12)"; do
    e2e_expect "$out" "--- before: $r
+++ after: $r
@@ -1 +1 @@
-server_port: 8080
+server_port: 9090" "check run"
done
[ "$(sets_since 1 "$from1")$(sets_since 2 "$from2")" = "00" ] ||
    e2e_fail "the check run sent set commands"
for r in A1 A2 A3; do holds 1 $r 198.51.100.51 8080 6; done

# -- facts and backups of every reader brought to the control machine
playbook collect "$ctl/collect.yml" --limit site1,site2
[ "$status" -eq 0 ] || e2e_fail "the collect run failed: $(cat "$E2E_TMP/collect.out")"
expect_recap collect site1 "ok=6 changed=3 unreachable=0 failed=0"
got="$(python3 - "$ctl" <<'EOF'
import json, sys
for site in ('site1', 'site2'):
    readers = json.load(open('%s/facts-%s.json' % (sys.argv[1], site)))
    print(site, ' '.join('%s@%s:%s' % (r['name'], r['address'], r['fields']['server_port'])
                         for r in readers))
EOF
)"
[ "$got" = "site1 A1@192.0.2.11:8080 A2@192.0.2.12:8080 A3@192.0.2.13:8080
site2 B1@192.0.2.11:8080 B2@192.0.2.12:8080" ] || e2e_fail "facts: $got"
for f in site1/A1_192.0.2.11 site1/A2_192.0.2.12 site1/A3_192.0.2.13 site2/B1_192.0.2.11 \
    site2/B2_192.0.2.12; do
    reader="$(basename "$f")"
    cmp -s "$ctl/fetched/$f.block" "$E2E_TMP/state${f:4:1}/${reader%%_*}.block" ||
        e2e_fail "the fetched block $f is not the reader's"
done

# ANSIBLE_E2E_OUTPUT=DIR keeps the playbooks' output for people to read.
# -- check mode saves nothing and says what it would save, without "changed"
cat >"$ctl/backup.yml" <<EOF
- hosts: sites
  gather_facts: false
  environment:
    XDG_DATA_HOME: "{{ reader_tools_data }}"
  tasks:
    - name: Back up every reader on the site host
      readertools.site.reader_backup:
        readerctl: "{{ readerctl_path }}"
        dest: "$E2E_TMP/backups2-{{ inventory_hostname }}"
      register: backup
    - name: Show what was saved
      ansible.builtin.debug:
        msg: "saved {{ backup.saved | map(attribute='name') | list }} would {{ backup.would_save | map(attribute='name') | list }}"
EOF
playbook checkbackup "$ctl/backup.yml" --limit site1 --check
[ "$status" -eq 0 ] || e2e_fail "the backup check run failed: $(cat "$E2E_TMP/checkbackup.out")"
expect_recap checkbackup site1 "ok=2 changed=0 unreachable=0 failed=0"
e2e_expect "$(cat "$E2E_TMP/checkbackup.out")" "saved [] would ['A1', 'A2', 'A3']" "check mode"
[ -z "$(ls -A "$E2E_TMP/backups2-site1" 2>/dev/null)" ] || e2e_fail "check mode saved files"

# -- the other ways to name readers and values, and restores that change
# something: readers (A1 and A2 by name and address, A3 left alone), a plan
# as rows, a plan file on the site host, a restore of A1's backup (buzzer
# back on, its network group left alone) and one with the network group
# (server_port back)
printf 'reader,buzzer\nA1,off\n' >"$E2E_TMP/plan-site1.csv"
cat >"$ctl/options.yml" <<EOF
- hosts: site1
  gather_facts: false
  tasks:
    - readertools.site.reader_settings:
        readerctl: "{{ readerctl_path }}"
        readers: [A1, 192.0.2.12]
        fields: {server_port: 8181}
    - readertools.site.reader_settings:
        readerctl: "{{ readerctl_path }}"
        plan: [{reader: A3, server_port: '8282'}]
    - readertools.site.reader_settings:
        readerctl: "{{ readerctl_path }}"
        plan_file: $E2E_TMP/plan-site1.csv
    - name: A1 holds 8181, its buzzer off
      ansible.builtin.command: od -An -tu1 -j504 -N1 $E2E_TMP/state1/A1.block
      register: buzzer
      changed_when: false
    - readertools.site.reader_restore:
        readerctl: "{{ readerctl_path }}"
        reader: A1
        src: $E2E_TMP/backups-site1/A1_192.0.2.11.block
    - readertools.site.reader_restore:
        readerctl: "{{ readerctl_path }}"
        reader: 192.0.2.11
        src: $E2E_TMP/backups-site1/A1_192.0.2.11.block
        with_network: true
    - ansible.builtin.assert:
        that: buzzer.stdout | trim == '0'
EOF
from1=$(sim_lines 1)
playbook options "$ctl/options.yml"
[ "$status" -eq 0 ] || e2e_fail "the options run failed: $(cat "$E2E_TMP/options.out")"
expect_recap options site1 "ok=7 changed=5 unreachable=0 failed=0"
holds 1 A1 198.51.100.51 8080 6
holds 1 A2 198.51.100.51 8181 6
holds 1 A3 198.51.100.51 8282 6
cmp -s "$E2E_TMP/backups-site1/A1_192.0.2.11.block" "$E2E_TMP/state1/A1.block" ||
    e2e_fail "A1 does not hold its backup after the restores"
# A1 took buzzer twice (the plan file, the restore) and set network twice
# (the readers option, the restore of its network group).
e2e_expect "$(cat "$E2E_TMP"/*-rd1-readersim.log | tail -n +"$((from1 + 1))" |
    grep -F -- '-> 192.0.2.11:' | grep -o 'set [a-z ]* ([0-9]*) data' | sort | uniq -c |
    tr -s ' ')" " 2 set buzzer (22) data
 2 set network (32) data" "A1's log"

# -- two readers at one address on site 2, each in a namespace of its own:
# neither is saved or written, and the failure names both
e2e_host rd2e lan2 192.0.2.50/24
e2e_host rd2w lan2 192.0.2.50/24
e2e_sim rd2e --reader LOBBY-EAST@192.0.2.50/24
e2e_sim rd2w --reader LOBBY-WEST@192.0.2.50/24
shared="192.0.2.50 is held by 2 readers: LOBBY-EAST, LOBBY-WEST; unplug one"
playbook sharedbackup "$ctl/backup.yml" --limit site2
expect_recap sharedbackup site2 "failed=1"
e2e_expect "$(cat "$E2E_TMP/sharedbackup.out")" "$shared" "backup of a site with a shared address"
[ -z "$(ls "$E2E_TMP/backups2-site2" | grep LOBBY || true)" ] ||
    e2e_fail "a block was saved for a reader at a shared address"
playbook sharedsettings "$ctl/settings.yml" --limit site2 -e server_port=9191
expect_recap sharedsettings site2 "failed=1"
out="$(cat "$E2E_TMP/sharedsettings.out")"
e2e_expect "$out" "$shared" "settings on a site with a shared address"
e2e_expect_not "$out" "plan.csv" "settings on a site with a shared address"
if cat "$E2E_TMP"/*-rd2e-readersim.log "$E2E_TMP"/*-rd2w-readersim.log |
    grep -E ' set [a-zA-Z ]+ \(|get parameters'; then
    e2e_fail "a reader at a shared address was read or written"
fi
holds 2 B1 198.51.100.52 8080 6

[ -z "${ANSIBLE_E2E_OUTPUT:-}" ] || cp "$E2E_TMP"/*.out "$ANSIBLE_E2E_OUTPUT/"
echo "e2e: ansible over two sites: ok"
