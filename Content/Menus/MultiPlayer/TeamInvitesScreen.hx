/** The team invitations and requests. **/
class TeamInvitesScreen extends Screen {
	public function new() super("menu_mp_team_invites");

	override function build():Void {
		backdrop();
		Ui.title(this, "INVITATIONS");
		Ui.back(this);
	}
}
