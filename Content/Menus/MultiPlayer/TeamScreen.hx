import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;
import kit.TeamBadge;

/** The player's team, or the way to one: a player in a team sees it and opens it; one without a team founds one, or
	answers the invitations that teams sent. A player whom his team removed is told so once. The game may still be
	looking the team up: the screen waits for it. **/
class TeamScreen extends Screen {
	static inline var PANEL_WIDTH = 600;
	static inline var BADGE = 110;

	/** What the screen was built for, so that it is built again only when that changes. **/
	var shown = "";

	public function new() super("menu_mp_team");

	override function build():Void {
		backdrop();
		Ui.title(this, "TEAM");
		shown = state();
		final box = new Sprite();
		box.addChild(new Panel(PANEL_WIDTH, 380));
		Ui.put(this, box, (Look.STAGE_WIDTH - PANEL_WIDTH) / 2, Ui.TOP + 100, "teamPanel");
		final inner = PANEL_WIDTH - 2 * Ui.PAD;
		if (Natives.call.CBMenu_Team_IsClanManagerInitialized() != true || Natives.call.CBMenu_Team_IsWatingOwnClanData() == true) {
			Ui.paragraph(box, "Looking up your team...", Ui.PAD, Ui.PAD, inner, Look.TEXT, Look.INK_MUTED, "teamNotice");
		} else if (Natives.call.CBMenu_Team_IsPlayerMissingInClanMembersList() == true) {
			Ui.paragraph(box, "Your team no longer counts you among its members.", Ui.PAD, Ui.PAD, inner, Look.TEXT, Look.INK,
				"teamNotice");
			Ui.put(box, new Button("btnRemovedOk", "OK", () -> {
				Natives.call.CBMenu_Team_SetRemovedFromTeamShown();
				refresh();
			}, 200), (PANEL_WIDTH - 200) / 2, 280);
		} else if (Natives.call.CBMenu_Team_HasClan() == true) {
			ownTeam(box, inner);
		} else {
			noTeam(box, inner);
		}
		Ui.back(this);
	}

	function ownTeam(box:Sprite, inner:Float):Void {
		final info:Dynamic = Natives.call.CBMenu_Team_ClanGetInfo({get_members: false});
		Ui.line(box, "YOUR TEAM", Ui.PAD, Ui.PAD, inner, Look.TEXT_SMALL, Look.INK_MUTED);
		Ui.line(box, info == null ? "" : Ui.text(info.clan_name), Ui.PAD, Ui.PAD + 30, inner - BADGE - Look.GAP, Look.TEXT_LARGE,
			Look.ACCENT, true, "teamName");
		if (info != null)
			Ui.put(box, TeamBadge.forTeam(Ui.number(info.clan_logo_obj_id), Ui.number(info.clan_col1), Ui.number(info.clan_col2), BADGE),
				PANEL_WIDTH - Ui.PAD - BADGE, Ui.PAD, "teamBadge");
		final owner = info != null && Ui.flag(info.mc_is_clan_owner);
		final rating = info == null ? -1 : Ui.number(info.clan_rating);
		Ui.line(box, (owner ? "You own the team." : "You are a member.") + (rating >= 0 ? "   This week: " + Ui.grouped(rating) : ""),
			Ui.PAD, Ui.PAD + 90, inner - BADGE - Look.GAP, Look.TEXT, Look.INK, false, "teamStatus");
		Ui.put(box, new Button("btnViewTeam", "OPEN TEAM", () -> {
			Natives.call.CBTeam_TeamView_InitTeamInfo({invitation_id: "", clan_id: "", get_members: true});
			Ui.go(MultiPlayer.TEAM_VIEW);
		}, inner, Look.BUTTON_HEIGHT, Look.GOOD), Ui.PAD, 200);
		invitationsButton(box, inner, 290);
	}

	function noTeam(box:Sprite, inner:Float):Void {
		Ui.paragraph(box, "You are in no team. Found one, or join a team that invites you; the teams' board lists the teams that you may ask to join.",
			Ui.PAD, Ui.PAD, inner, Look.TEXT, Look.INK, "teamNotice");
		final create = new Button("btnCreateTeam", "FOUND A TEAM", () -> Natives.call.CBTeam_OpenPopupTeamCreate(false), inner,
			Look.BUTTON_HEIGHT, Look.GOOD);
		create.enabled = Natives.call.CBTeam_IsRequestPossible(1) == true;
		Ui.put(box, create, Ui.PAD, 200);
		invitationsButton(box, inner, 290);
	}

	function invitationsButton(box:Sprite, inner:Float, y:Float):Void {
		final count = Ui.number(Natives.call.CBMenu_Team_GetInvitesCount());
		Ui.put(box, new Button("btnInvitations", "INVITATIONS (" + count + ")", () -> Ui.go(MultiPlayer.TEAM_INVITES), inner,
			Look.BUTTON_HEIGHT), Ui.PAD, y);
	}

	/** Whether the player has a team, and the rest that the screen shows, as one text. **/
	function state():String {
		return Natives.call.CBMenu_Team_IsClanManagerInitialized() + "," + Natives.call.CBMenu_Team_IsWatingOwnClanData() + ","
			+ Natives.call.CBMenu_Team_HasClan() + "," + Natives.call.CBMenu_Team_IsPlayerMissingInClanMembersList() + ","
			+ Natives.call.CBMenu_Team_GetInvitesCount() + "," + Natives.call.CBTeam_IsRequestPossible(1);
	}

	/** The team is looked up, created, joined or left while the screen shows. **/
	override public function tick():Void {
		if (state() != shown)
			refresh();
	}

	@:keep public function FCB_onTeamInvitationsRefreshed(ok:Bool):Void if (isOpen()) refresh();
}
