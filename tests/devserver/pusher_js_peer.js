// An independent client of the realtime protocol (pusher-js, as its users configure it) against the stand-in:
// subscribes to the viewer's own private channel and to another viewer's, authorised through the stand-in's
// endpoint as pusher-js sends it by default (a form POST), and prints one line per outcome:
//   subscribed <channel> | refused <channel> <status> | event <channel> <name> <data as JSON>
// Arguments: key, realtime port, authorisation URL, bearer token, own channel, other channel.
const Pusher = require('pusher-js');

const [key, port, authEndpoint, token, ownChannel, otherChannel] = process.argv.slice(2);
const pusher = new Pusher(key, {
  cluster: 'ap1',
  wsHost: '127.0.0.1',
  wsPort: Number(port),
  forceTLS: false,
  enabledTransports: ['ws'],
  disableStats: true,
  channelAuthorization: { endpoint: authEndpoint, transport: 'ajax', headers: { Authorization: `Bearer ${token}` } },
});

for (const name of [ownChannel, otherChannel]) {
  const channel = pusher.subscribe(name);
  channel.bind('pusher:subscription_succeeded', () => console.log(`subscribed ${name}`));
  channel.bind('pusher:subscription_error', (error) => console.log(`refused ${name} ${error.status}`));
  channel.bind_global((event, data) => {
    if (!event.startsWith('pusher')) console.log(`event ${name} ${event} ${JSON.stringify(data)}`);
  });
}
// The test ends the peer by closing its input.
process.stdin.on('end', () => {
  pusher.disconnect();
  process.exit(0);
});
process.stdin.resume();
