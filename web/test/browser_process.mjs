// A browser as a process, whichever protocol drives it: started detached with a fresh profile
// folder of its own (in a session of its own, the scheduler's autogroups give it its fair share
// of a loaded machine, not a share of this process's group), killed with the test process should
// a test end without closing it (a timeout), and closed by asking it, then by SIGKILL after 10 s.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

export class BrowserProcess {
  #profile;
  #kill = () => this.child.kill('SIGKILL');

  // `args(profile)`: the command line, given the profile folder; `prepare(profile)` what goes
  // into the folder first. stdio as spawn takes it.
  static async start(executable, args, { stdio, env = process.env, prepare = async () => {} }) {
    const profile = await mkdtemp(path.join(os.tmpdir(), `${path.basename(executable)}-profile-`));
    await prepare(profile);
    return new BrowserProcess(spawn(executable, args(profile), { stdio, env, detached: true }), profile);
  }

  constructor(child, profile) {
    this.child = child;
    this.#profile = profile;
    process.once('exit', this.#kill);
  }

  get profile() {
    return this.#profile;
  }

  // `askToClose()` sends the protocol's own close command.
  async close(askToClose) {
    process.off('exit', this.#kill);
    if (this.child.exitCode === null && this.child.signalCode === null) {
      const exited = once(this.child, 'exit');
      askToClose().catch(() => {});
      const timer = setTimeout(this.#kill, 10_000);
      await exited;
      clearTimeout(timer);
    }
    await rm(this.#profile, { recursive: true, force: true, maxRetries: 5 });
  }
}
