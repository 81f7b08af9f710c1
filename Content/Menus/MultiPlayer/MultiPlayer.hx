import boot.Natives;
import flash.events.Event;
import kit.MenuRoot;

/** The multiplayer movie: the hub, the challenges against other players' runs, the friends and their profiles, the
	leaderboards and the teams. Each screen is a clip of the root under the name by which the game calls it, kept for
	the movie's whole life: the game hands its notifications to those clips by name, shown or not.

	| id  | screen                                                     | clip                     |
	|-----|------------------------------------------------------------|--------------------------|
	| 601 | the challenges received, with revenge and a new challenge  | menu_mp_challenges       |
	| 602 | a challenge being drawn: the search, opponents and rewards | menu_mp_challenge        |
	| 603 | the friends' ranking, and the best friend on each track    | menu_mp_friends          |
	| 604 | a friend's profile                                         | menu_mp_profile_explorer |
	| 605 | the player's own profile, over the player's car            | menu_mp_profile_explorer |
	| 606 | the hub, where the multiplayer screens start               | menu_mp_hub              |
	| 607 | the leaderboards                                           | menu_mp_leaderboard      |
	| 608 | a leaderboard's prizes                                     | menu_mp_leaderboard      |
	| 609 | the player's team, or the way to one                       | menu_mp_team             |
	| 610 | a team's members and wall                                  | menu_mp_team_view        |
	| 611 | the team invitations and requests                          | menu_mp_team_invites     |
	| 612-615 | not used; they show the hub                            |                          |

	The game draws the showroom under 601 to 606 and 614 only; the other screens bring their own backdrop. Any of
	601 to 609 opens the connection-error dialog when the network is there but the game is not connected. **/
class MultiPlayer extends MenuRoot {
	public static inline var CHALLENGES = 601;
	public static inline var CHALLENGE = 602;
	public static inline var FRIENDS = 603;
	public static inline var FRIEND_PROFILE = 604;
	public static inline var MY_PROFILE = 605;
	public static inline var HUB = 606;
	public static inline var LEADERBOARDS = 607;
	public static inline var LEADERBOARD_PRIZES = 608;
	public static inline var TEAM = 609;
	public static inline var TEAM_VIEW = 610;
	public static inline var TEAM_INVITES = 611;
	/** The race's loading screen, which a challenge race starts with. **/
	public static inline var RACE_LOAD = 301;

	final hub = new HubScreen();
	final challenges = new ChallengesScreen();
	final challenge = new ChallengeScreen();
	final friends = new FriendsScreen();
	final profileExplorer = new ProfileExplorerScreen();
	final leaderboard = new LeaderboardScreen();
	final team = new TeamScreen();
	final teamView = new TeamViewScreen();
	final teamInvites = new TeamInvitesScreen();
	var current:Screen = null;

	public function new() {
		super();
		for (screen in [hub, challenges, challenge, friends, profileExplorer, leaderboard, team, teamView, teamInvites])
			addChild(screen);
		visible = false;
		addEventListener(Event.ENTER_FRAME, _ -> if (current != null && currentMenu != -1) current.tick());
	}

	override function showScreen(menuId:Int):Void {
		
		if (current != null)
			current.close();
		current = screenOf(menuId);
		current.open(menuId);
	}

	override function hideScreen(menuId:Int):Void {
		if (current != null)
			current.close();
		current = null;
	}

	function screenOf(menuId:Int):Screen {
		return switch (menuId) {
			case CHALLENGES: challenges;
			case CHALLENGE: challenge;
			case FRIENDS: friends;
			case FRIEND_PROFILE | MY_PROFILE: profileExplorer;
			case LEADERBOARDS | LEADERBOARD_PRIZES: leaderboard;
			case TEAM: team;
			case TEAM_VIEW: teamView;
			case TEAM_INVITES: teamInvites;
			default: hub;
		}
	}

	/** The text of a team wall post as the player types it; `editing` while the keyboard is still open. **/
	@:keep public function updateTeamPostMsg(text:String, editing:Bool):Void teamView.updatePostText(text, editing);
}
